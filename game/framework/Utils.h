#pragma once
#include "engine/base/Types.h"
#include "engine/render/font/TextLayout.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include <cstdint>
#include <string>

// The full-screen dimming colour of popups.
inline constexpr tk::Color4B kDimColor{0, 0, 0, 153};

// The node factory: each operation creates a node, sets what it is given and adds it to `parent`
// (when not null) with the z-order and tag. Positions are in the parent's space, normally from the
// converters below, which map the 640 x 1385 design layout onto the visible area.
// "File" operations load standalone images, "Frame" operations take frame names of loaded sheets.
class Utils {
public:
    static constexpr float kDesignWidth = 640, kDesignHeight = 1385;

    static Utils* getInstance();

    tk::RefPtr<tk::Sprite> addSprite(const std::string& file, tk::Vec2 pos, tk::Node* parent, int z,
                                     float scale = 1);
    tk::RefPtr<tk::Sprite> addSpriteFrame(const std::string& frame, tk::Vec2 pos, tk::Node* parent, int z,
                                          float scale = 1);

    // A one-item menu at `pos` holding a two-state button. An empty pressed name uses the normal
    // image; a label image is centred on both states. The button and the menu carry the tag; the
    // button's opacity cascades to its images. Returns the menu; its one child is the button.
    tk::RefPtr<tk::Menu> addMenu(const std::string& normal, const std::string& pressed,
                                 const std::string& label, tk::ccMenuCallback callback, int tag, tk::Vec2 pos,
                                 tk::Node* parent, int z, float scale = 1, uint8_t opacity = 255,
                                 tk::Vec2 anchor = {0.5f, 0.5f});
    tk::RefPtr<tk::Menu> addMenuFrame(const std::string& normal, const std::string& pressed,
                                      const std::string& label, tk::ccMenuCallback callback, int tag,
                                      tk::Vec2 pos, tk::Node* parent, int z, float scale = 1,
                                      uint8_t opacity = 255, tk::Vec2 anchor = {0.5f, 0.5f});
    tk::RefPtr<tk::Menu> addSpriteMenu(tk::RefPtr<tk::Node> normal, tk::RefPtr<tk::Node> pressed,
                                       tk::ccMenuCallback callback, int tag, tk::Vec2 pos, tk::Node* parent,
                                       int z, float scale = 1, uint8_t opacity = 255,
                                       tk::Vec2 anchor = {0.5f, 0.5f});
    // A one-item menu holding a two-state toggle set to `selected` (0 or 1); labels are optional.
    tk::RefPtr<tk::Menu> addToggleFrame(const std::string& frame0, const std::string& frame1,
                                        const std::string& label0, const std::string& label1,
                                        tk::ccMenuCallback callback, int tag, tk::Vec2 pos, tk::Node* parent,
                                        int selected, int z);
    tk::RefPtr<tk::Menu> addToggleWithItem(tk::RefPtr<tk::MenuItem> item0, tk::RefPtr<tk::MenuItem> item1,
                                           tk::ccMenuCallback callback, int tag, tk::Vec2 pos,
                                           tk::Node* parent, int selected, int z);
    // Font file: a TrueType label; empty: the system font.
    tk::RefPtr<tk::Label> addLabel(const std::string& text, const std::string& font, float size,
                                   tk::Node* parent, tk::Vec2 pos, int z,
                                   tk::Color3B color = tk::Color3B::WHITE);
    // A bitmap-font label anchored at its centre.
    tk::RefPtr<tk::Label> addBMFont(const std::string& font, const std::string& text, tk::Node* parent, int z,
                                    tk::TextHAlignment align, tk::Vec2 pos);
    // Effects that end leave the tree by themselves (taps add one each; they must not pile up).
    tk::RefPtr<tk::ParticleSystem> addParticle(const std::string& file, tk::Vec2 pos, tk::Node* parent, int z,
                                               int tag = tk::Node::INVALID_TAG, float scale = 1);

    // The screens' list: one cell wide and `rows` cells high, centred on a design point, scrolling
    // vertically and filled from the top; added at z-order 1 and loaded.
    static tk::TableView* addListView(tk::Node* parent, tk::TableViewDataSource* source,
                                      tk::TableViewDelegate* delegate, tk::Size cell, int rows,
                                      tk::Vec2 designCentre);

    // The node's bounding box in its parent's space holds the point.
    static bool containsPoint(const tk::Node* node, tk::Vec2 point);
    // Side by side with `gap` between them, the pair centred on x; only x changes.
    static void twoCenter(tk::Node* a, tk::Node* b, float x, float gap);

    // Design point to visible area: stretched with the screen, kept in proportion and centred, kept
    // at its distance from the right edge, kept at its distance from the left edge.
    static tk::Vec2 setRelativePos(float x, float y);
    static tk::Vec2 setAbsolutePos(float x, float y);
    static tk::Vec2 setAbsoluteRightPos(float x, float y);
    static tk::Vec2 setAbsoluteLeftPos(float x, float y);
    // 50 on screens taller than twice their width (top bars move down by it), else 0.
    static int getAspectRatioCount();

private:
    Utils() = default;
    tk::RefPtr<tk::Menu> wrapInMenu(tk::RefPtr<tk::MenuItem> item, int tag, tk::Vec2 pos, tk::Node* parent,
                                    int z);
    tk::RefPtr<tk::Menu> buildButton(bool frames, const std::string& normal, const std::string& pressed,
                                     const std::string& label, tk::ccMenuCallback callback, int tag,
                                     tk::Vec2 pos, tk::Node* parent, int z, float scale, uint8_t opacity,
                                     tk::Vec2 anchor);
};
