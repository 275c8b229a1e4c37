/*
 * Creates sprites, buttons, toggles, labels, particles and lists in one call each, and converts
 * design coordinates to screen positions. The button calls narrow down to one path: images are
 * made, labelled, put into a menu item and wrapped in a menu that is attached to the parent.
 * Missing images and fonts are replaced by empty nodes so callers can go on using the result,
 * while a missing particle file gives null. The converters read the visible area at the moment of
 * the call, so nodes already placed do not follow a later change of size.
 */
#include "framework/Utils.h"

#include "engine/core/Director.h"
#include "framework/VisibleRect.h"

namespace {

// May return null when the image is not found; imageOrEmpty handles that for the rest of the code
// here.
tk::RefPtr<tk::Sprite> makeImage(bool frame, const std::string& name) {
    return frame ? tk::Sprite::createWithSpriteFrameName(name) : tk::Sprite::create(name);
}

// A missing image still gives an (empty) sprite, so the layout around it keeps working.
tk::RefPtr<tk::Sprite> imageOrEmpty(bool frame, const std::string& name) {
    auto s = makeImage(frame, name);
    return s ? s : tk::Sprite::create();
}

// The label becomes a child of the state image, so its position is in that image's space: on a 200
// x 80 image it sits at (100, 40). An empty name means no label.
void centreLabelOn(tk::Node* state, bool frame, const std::string& label) {
    if (label.empty() || !state) return;
    auto l = imageOrEmpty(frame, label);
    const auto& size = state->getContentSize();
    l->setPosition(size.width / 2, size.height / 2);
    state->addChild(l);
}

// Without a parent the node stays unattached, and only the pointer returned to the caller keeps it
// alive.
void attach(tk::Node* parent, tk::RefPtr<tk::Node> node, int z, int tag) {
    if (parent) parent->addChild(std::move(node), z, tag);
}

} // namespace

Utils* Utils::getInstance() {
    static Utils instance;
    return &instance;
}

tk::RefPtr<tk::Sprite> Utils::addSprite(const std::string& file, tk::Vec2 pos, tk::Node* parent, int z,
                                        float scale) {
    auto s = imageOrEmpty(false, file);
    s->setPosition(pos);
    s->setScale(scale);
    attach(parent, s, z, tk::Node::INVALID_TAG);
    return s;
}

// The frame's sheet has to be loaded beforehand; an unknown name gives an empty sprite with no
// error to the caller.
tk::RefPtr<tk::Sprite> Utils::addSpriteFrame(const std::string& frame, tk::Vec2 pos, tk::Node* parent, int z,
                                             float scale) {
    auto s = imageOrEmpty(true, frame);
    s->setPosition(pos);
    s->setScale(scale);
    attach(parent, s, z, tk::Node::INVALID_TAG);
    return s;
}

// The item carries the tag because callbacks read it from their sender; the menu carries it so the
// parent can find the button by tag. The position goes to the menu, and the item stays at the
// menu's origin.
tk::RefPtr<tk::Menu> Utils::wrapInMenu(tk::RefPtr<tk::MenuItem> item, int tag, tk::Vec2 pos, tk::Node* parent,
                                       int z) {
    item->setTag(tag);
    auto menu = tk::Menu::create(item);
    menu->setPosition(pos);
    menu->setTag(tag);
    attach(parent, menu, z, tag);
    return menu;
}

tk::RefPtr<tk::Menu> Utils::buildButton(bool frames, const std::string& normal, const std::string& pressed,
                                        const std::string& label, tk::ccMenuCallback callback, int tag,
                                        tk::Vec2 pos, tk::Node* parent, int z, float scale, uint8_t opacity,
                                        tk::Vec2 anchor) {
    auto n = imageOrEmpty(frames, normal);
    // Both states get their own sprite and their own label even when the image is the same, since
    // a node can have only one parent.
    auto p = imageOrEmpty(frames, pressed.empty() ? normal : pressed);
    centreLabelOn(n, frames, label);
    centreLabelOn(p, frames, label);
    return addSpriteMenu(n, p, std::move(callback), tag, pos, parent, z, scale, opacity, anchor);
}

tk::RefPtr<tk::Menu> Utils::addMenu(const std::string& normal, const std::string& pressed,
                                    const std::string& label, tk::ccMenuCallback callback, int tag,
                                    tk::Vec2 pos, tk::Node* parent, int z, float scale, uint8_t opacity,
                                    tk::Vec2 anchor) {
    return buildButton(false, normal, pressed, label, std::move(callback), tag, pos, parent, z, scale,
                       opacity, anchor);
}

tk::RefPtr<tk::Menu> Utils::addMenuFrame(const std::string& normal, const std::string& pressed,
                                         const std::string& label, tk::ccMenuCallback callback, int tag,
                                         tk::Vec2 pos, tk::Node* parent, int z, float scale, uint8_t opacity,
                                         tk::Vec2 anchor) {
    return buildButton(true, normal, pressed, label, std::move(callback), tag, pos, parent, z, scale, opacity,
                       anchor);
}

// Takes ready-made nodes for the two states, which suits buttons composed of several sprites.
// Scale, opacity and anchor go on the item, not on the menu around it.
tk::RefPtr<tk::Menu> Utils::addSpriteMenu(tk::RefPtr<tk::Node> normal, tk::RefPtr<tk::Node> pressed,
                                          tk::ccMenuCallback callback, int tag, tk::Vec2 pos,
                                          tk::Node* parent, int z, float scale, uint8_t opacity,
                                          tk::Vec2 anchor) {
    auto item = tk::MenuItemSprite::create(std::move(normal), std::move(pressed), std::move(callback));
    item->setScale(scale);
    // Without the cascade the opacity would stay on the item and not reach the images that are
    // drawn.
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(opacity);
    item->setAnchorPoint(anchor);
    return wrapInMenu(item, tag, pos, parent, z);
}

tk::RefPtr<tk::Menu> Utils::addToggleFrame(const std::string& frame0, const std::string& frame1,
                                           const std::string& label0, const std::string& label1,
                                           tk::ccMenuCallback callback, int tag, tk::Vec2 pos,
                                           tk::Node* parent, int selected, int z) {
    auto state = [](const std::string& frame, const std::string& label) {
        auto image = imageOrEmpty(true, frame);
        centreLabelOn(image, true, label);
        // The states have no pressed image and no callback; the toggle around them gets the
        // callback, so the sender is the toggle with its tag.
        return tk::RefPtr<tk::MenuItem>(tk::MenuItemSprite::create(image, nullptr));
    };
    return addToggleWithItem(state(frame0, label0), state(frame1, label1), std::move(callback), tag, pos,
                             parent, selected, z);
}

tk::RefPtr<tk::Menu> Utils::addToggleWithItem(tk::RefPtr<tk::MenuItem> item0, tk::RefPtr<tk::MenuItem> item1,
                                              tk::ccMenuCallback callback, int tag, tk::Vec2 pos,
                                              tk::Node* parent, int selected, int z) {
    auto toggle = tk::MenuItemToggle::createWithCallback(std::move(callback), item0, item1);
    // Anything above 0 selects the second item and the rest the first: 2 gives index 1, -1 gives
    // index 0.
    toggle->setSelectedIndex(selected > 0 ? 1u : 0u);
    return wrapInMenu(toggle, tag, pos, parent, z);
}

tk::RefPtr<tk::Label> Utils::addLabel(const std::string& text, const std::string& font, float size,
                                      tk::Node* parent, tk::Vec2 pos, int z, tk::Color3B color) {
    auto label = font.empty() ? tk::Label::createWithSystemFont(text, "", size)
                              : tk::Label::createWithTTF(text, font, size);
    // If the font cannot be loaded the label is created without the text, but position, colour and
    // parent are still applied.
    if (!label) label = tk::Label::create();
    label->setPosition(pos);
    label->setColor(color);
    attach(parent, label, z, tk::Node::INVALID_TAG);
    return label;
}

tk::RefPtr<tk::Label> Utils::addBMFont(const std::string& font, const std::string& text, tk::Node* parent,
                                       int z, tk::TextHAlignment align, tk::Vec2 pos) {
    auto label = tk::Label::createWithBMFont(font, text, align);
    if (!label) label = tk::Label::create();
    // Centring is the starting point only; a caller can change the anchor on the returned label to
    // align it left or right.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(pos);
    attach(parent, label, z, tk::Node::INVALID_TAG);
    return label;
}

tk::RefPtr<tk::ParticleSystem> Utils::addParticle(const std::string& file, tk::Vec2 pos, tk::Node* parent,
                                                  int z, int tag, float scale) {
    auto p = tk::ParticleSystem::create(file);
    if (!p) return nullptr;
    p->setAutoRemoveOnFinish(true);
    p->setPosition(pos);
    p->setScale(scale);
    attach(parent, p, z, tag);
    return p;
}

bool Utils::containsPoint(const tk::Node* node, tk::Vec2 point) {
    // A null node contains nothing, so callers may pass one.
    return node && node->getBoundingBox().containsPoint(point);
}

// Both nodes should share a parent, as one x is used for both. Widths 100 and 60 with gap 10
// around x = 320 give left = 235; centred anchors then land at 285 and 375, and the pair spans 235
// to 405.
void Utils::twoCenter(tk::Node* a, tk::Node* b, float x, float gap) {
    if (!a || !b) return;
    float wa = a->getBoundingBox().size.width, wb = b->getBoundingBox().size.width;
    float left = x - (wa + gap + wb) / 2;
    // The anchor's share of each width puts the box edge, not the anchor, where it belongs.
    a->setPositionX(left + a->getAnchorPoint().x * wa);
    b->setPositionX(left + wa + gap + b->getAnchorPoint().x * wb);
}

// Each axis is scaled on its own, so spacing changes with the screen's shape: with the right edge
// at 720, x = 332 becomes 373.5.
tk::Vec2 Utils::setRelativePos(float x, float y) {
    return {x / kDesignWidth * VisibleRect::right().x, y / kDesignHeight * VisibleRect::top().y};
}

// Both axes use the height's scale, and x is measured from the centre. With a top of 1662 the
// scale is 1.2, so (168, 957) lands 182.4 left of the centre at y = 1148.4. On a narrow screen
// points near the sides can fall outside.
tk::Vec2 Utils::setAbsolutePos(float x, float y) {
    float top = VisibleRect::top().y;
    return {VisibleRect::center().x + (x - kDesignWidth / 2) * top / kDesignHeight, y * top / kDesignHeight};
}

// x keeps its distance without scaling: 548 is 92 from the design's right edge, so with the right
// edge at 720 it becomes 628. Only y is scaled.
tk::Vec2 Utils::setAbsoluteRightPos(float x, float y) {
    return {VisibleRect::right().x - (kDesignWidth - x), y / kDesignHeight * VisibleRect::top().y};
}

// x passes through unchanged and only y is scaled.
tk::Vec2 Utils::setAbsoluteLeftPos(float x, float y) {
    return {x, y / kDesignHeight * VisibleRect::top().y};
}

int Utils::getAspectRatioCount() {
    auto frame = tk::Director::getInstance()->getFrameSize();
    // The width test avoids dividing by zero. The limit itself does not count: 1080 x 2160 gives
    // 0, 1080 x 2400 gives 50.
    return frame.width > 0 && frame.height / frame.width > 2 ? 50 : 0;
}

// `parent` must not be null here, unlike in the add calls above. The parent owns the table, so the
// returned pointer is good only while the table stays attached.
tk::TableView* Utils::addListView(tk::Node* parent, tk::TableViewDataSource* source,
                                  tk::TableViewDelegate* delegate, tk::Size cell, int rows,
                                  tk::Vec2 designCentre) {
    const tk::Size view(cell.width, cell.height * float(rows));
    auto table = tk::TableView::create(source, view);
    table->setDirection(tk::ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(tk::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(delegate);
    const tk::Vec2 centre = setAbsolutePos(designCentre.x, designCentre.y);
    // The table is placed by its lower left corner: cells of 600 x 100 in 5 rows make a 600 x 500
    // view, which starts 300 left of and 250 below the centre.
    table->setPosition(centre.x - view.width / 2, centre.y - view.height / 2);
    parent->addChild(table, 1);
    // Loaded last, once direction, fill order and delegate are set, so the first layout already
    // uses them.
    table->reloadData();
    return table;
}
