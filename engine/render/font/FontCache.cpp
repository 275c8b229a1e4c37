/*
 * Serves fonts out of three maps and loads one on its first request. A failed load is stored as a
 * null entry, so later requests get null without another try or log line until purge empties the
 * maps. Faces are kept per name and size, while file bytes are kept per full path and shared
 * between sizes. The cache owns what it hands out, so a TtfFont pointer is dead after a purge.
 */
#include "engine/render/font/FontCache.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

namespace tk {

FontCache& FontCache::getInstance() {
    static FontCache cache;
    static bool hooked = false;
    // Adds the hook once, however often the instance is asked for.
    if (!hooked) {
        hooked = true;
        // A font missing from the old run's search paths may be there in the new one.
        Director::addResetHook([] { FontCache::getInstance().purge(); });
    }
    return cache;
}

TtfFont* FontCache::ttf(const std::string& file, int size) {
    auto key = std::make_pair(file, size);
    auto it = ttf_.find(key);
    if (it != ttf_.end()) return it->second.get();
    std::unique_ptr<TtfFont> font;
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        logAssetError(file, "font file not found");
    } else {
        std::string error;
        TtfFont::FileBytes bytes = fontFile(path);
        if (!bytes) {
            logAssetError(file, "cannot read font file");
        } else {
            // The fallback font gets no fallback of its own. If its file cannot be read, fontFile
            // gives null and the face opens without one.
            font =
                TtfFont::open(bytes, size, path == CJK_FALLBACK ? nullptr : fontFile(CJK_FALLBACK), &error);
            if (!font) logAssetError(file, error);
        }
    }
    return ttf_.emplace(key, std::move(font)).first->second.get();
}

TtfFont::FileBytes FontCache::fontFile(const std::string& fullPath) {
    auto it = files_.find(fullPath);
    if (it != files_.end()) return it->second;
    return files_.emplace(fullPath, TtfFont::readFile(fullPath)).first->second;
}

BMFontConfig* FontCache::bmFont(const std::string& file) {
    auto it = bm_.find(file);
    if (it != bm_.end()) return it->second.get();
    RefPtr<BMFontConfig> cfg;
    auto text = FileUtils::getInstance().getStringFromFile(file);
    if (!text) {
        logAssetError(file, "bitmap font not found");
    } else {
        std::string error;
        cfg = BMFontConfig::parse(*text, &error);
        if (!cfg) logAssetError(file, "damaged bitmap font: " + error);
    }
    return bm_.emplace(file, std::move(cfg)).first->second.get();
}

void FontCache::purge() {
    ttf_.clear();
    files_.clear();
    bm_.clear();
}

} // namespace tk
