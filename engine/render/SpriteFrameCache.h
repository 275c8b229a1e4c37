#pragma once
#include "engine/render/SpriteFrame.h"
#include "engine/render/formats/Plist.h"
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace tk {

// Sprite frames by name, read from TexturePacker-style frame lists (formats 0 to 3: "frame",
// "offset", "rotated", "sourceSize" or "textureRect", "spriteOffset", "textureRotated",
// "spriteSourceSize", "aliases"). Rotated frames sit 90° clockwise in the sheet.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // The texture comes from metadata.realTextureFileName / textureFileName next to the list, else
    // the list's name with ".png". A damaged list or a missing texture is logged and adds nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithDictionary(const PlistValue& root, RefPtr<Texture2D> texture,
                                       const std::string& source);
    bool isLoaded(const std::string& plist) const { return loaded_.count(plist) != 0; }
    void addSpriteFrame(RefPtr<SpriteFrame> frame, const std::string& name);
    // Null when absent; the caller logs, since it knows what asked for the name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
    size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    bool load(const std::string& plist, const std::string* textureFile);
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::set<std::string> loaded_;
};

// "{{x,y},{w,h}}" and "{x,y}" as frame lists write them; nothing when malformed.
std::optional<Rect> parseRectString(const std::string& s);
std::optional<Vec2> parsePointString(const std::string& s);

} // namespace tk
