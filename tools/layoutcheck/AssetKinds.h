#pragma once
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace layoutcheck {

// What the asset manifest says each image is ("text", "panel", "backdrop", ...), by image name.
class AssetKinds {
public:
    // Reads the manifest text (lines "NAME WxH KIND ..."); names are printf patterns.
    static AssetKinds fromManifest(const std::string& text);

    // The kind of an image name, or "" when the manifest does not know it.
    std::string kindOf(const std::string& image) const;

    bool isText(const std::string& image) const { return kindOf(image) == "text"; }
    // Shapes that words are laid on: a label whose centre falls on one must stay on it.
    bool isPanel(const std::string& image) const;
    // Full-screen or decorative layers, and the kitchen's furniture, that may run past the frame.
    bool isBackground(const std::string& image) const;
    // Solid shapes: whatever lies wholly under one is hidden from the player.
    bool isOpaque(const std::string& image) const;
    // A text image whose words sit in a band at its bottom (the rest is room for the button it labels):
    // the band's share of the image's height, else 1.
    float textBandShare(const std::string& image) const;

private:
    struct Kind {
        std::string kind;
        int height = 0, band = 0;
    };
    const Kind* find(const std::string& image) const;

    std::map<std::string, Kind> exact_;
    std::vector<std::pair<std::regex, Kind>> patterns_;
    mutable std::map<std::string, const Kind*> cache_;
};

} // namespace layoutcheck
