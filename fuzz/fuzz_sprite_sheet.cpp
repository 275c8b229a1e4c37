// A sprite-sheet frame list over a 64 x 64 texture.
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/formats/Plist.h"
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built on the first input and kept for the life of the process, so later inputs do not
    // allocate the 64 * 64 * 4 = 16384 bytes again.
    static tk::RefPtr<tk::Texture2D> texture =
        tk::Texture2D::createWithPixels(std::vector<uint8_t>(64 * 64 * 4, 255), 64, 64, true, "fuzz.png");
    std::string error;
    auto root = tk::parsePlist(std::string(reinterpret_cast<const char*>(data), size), error);
    if (!root) return 0;
    tk::SpriteFrameCache* cache = tk::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithDictionary(*root, texture, "fuzz.plist");
    // The cache outlives this call, so it is emptied to keep one input's frames from affecting the
    // next.
    cache->removeAll();
    return 0;
}
