#pragma once
#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/LanguageFile.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/TextRenderer.h"

#include <utility>
#include <vector>

namespace assetgen {

// Draws one placeholder image from its manifest entry: the kind picks the drawing, the sheet
// picks the screen family's palette, the numbers pick the variant (ingredient, dish, guest, ...).
class Painter {
public:
    Painter(const LanguageFile& texts, TextRenderer& text) : texts_(texts), text_(text) {}
    Canvas paint(const ImageSpec& desc) const;
    // The level buttons' places (x, y in the 640-wide map, y up from its bottom): the map tiles draw
    // their road through them.
    void setLevelPath(std::vector<std::pair<float, float>> points) { levelPath_ = std::move(points); }

    // The words of a text image in its language (empty when the language file lacks them).
    std::string textFor(const ImageSpec& desc) const;
    // Language-file key that holds a text image's words: "tx_" + the name without the language number.
    static std::string textKey(const ImageSpec& desc);

    // The family colour of a sheet (one palette per screen family).
    static Rgba familyColor(int sheet, const std::string& theme);
    // Icons shared by many kinds; (cx, cy) the centre, s the size of the icon's square.
    void icon(Canvas& c, const std::string& name, float cx, float cy, float s) const;
    // Text centred in a box, shrunk to fit, with an outline when its colour is not transparent.
    void label(Canvas& c, const std::string& text, float x, float y, float w, float h, int size, Rgba fill,
               Rgba outline) const;

private:
    void food(Canvas& c, int id) const;
    void dish(Canvas& c, int dishId, int ware) const;
    // A plate with the food a kitchenware makes, in the colours a (the food) and b (its topping).
    void plated(Canvas& c, int ware, Rgba a, Rgba b) const;
    // An encyclopedia entry's own picture: its dish, its tool or a scene of its tale.
    void encyclopediaPicture(Canvas& c, int id) const;
    void guest(Canvas& c, int type, int frame) const;
    void item(Canvas& c, int id, bool button) const;
    void tile(Canvas& c, int n) const;
    std::string ingredientName(int id) const;
    const LanguageFile& texts_;
    TextRenderer& text_;
    std::vector<std::pair<float, float>> levelPath_;
};

} // namespace assetgen
