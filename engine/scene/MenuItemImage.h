/*
 * Declares a button whose images are given by name; the protected part carries the kind of name
 * through one shared init path down to MenuItemSprite, which holds the nodes and decides which one
 * shows.
 */
#pragma once
#include "engine/scene/MenuItemSprite.h"
#include <string>

namespace tk {

// A MenuItemSprite whose images are sprites made from image files or from frame names in the
// sprite-frame cache. An empty name means no image for that state.
class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        ccMenuCallback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, ccMenuCallback callback = nullptr);
    static RefPtr<MenuItemImage> createWithSpriteFrameNames(const std::string& normalFrame,
                                                            const std::string& selectedFrame,
                                                            const std::string& disabledFrame,
                                                            ccMenuCallback callback = nullptr);

    // These setters take frame names whatever the item was created from, and an empty name removes
    // the image of that state.
    void setNormalSpriteFrame(const std::string& frameName);
    void setSelectedSpriteFrame(const std::string& frameName);
    void setDisabledSpriteFrame(const std::string& frameName);

protected:
    enum class Source { File, Frame };
    bool initWithImages(Source source, const std::string& normal, const std::string& selected,
                        const std::string& disabled, ccMenuCallback callback);
    RefPtr<Node> makeImage(Source source, const std::string& name) const;
    // Gives the name as it was requested, so dumps show it even when no sprite could be made from
    // it and an empty one took its place.
    std::string normalImageName() const override { return normalName_; }

    std::string normalName_;
};

} // namespace tk
