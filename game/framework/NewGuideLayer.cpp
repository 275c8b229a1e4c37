/*
 * Builds a tutorial overlay from a table of steps and tells whether a target can still be pressed
 * through it. initWithState looks the step up, puts text box, arrow and masks into one content
 * layer, and lets evenVeil trim masks that overlap. canPress samples points of a target and asks
 * covers about them, so its answer follows the trimmed masks. The static state carries the latest
 * step number across overlays.
 */
#include "framework/NewGuideLayer.h"

#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "framework/ActionUtil.h"
#include "framework/ReadJson.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

int NewGuideLayer::state = 0;

namespace {

using P = NewGuideLayer::Point;
constexpr P kSmallBox{439, 971};
P rel(float x, float y) {
    return {x, y, true};
}

// Mask points are centres of 640 by 1136 rectangles. Steps with an arrow arrange several around an
// opening; steps without one have a single mask over the middle.
const std::vector<NewGuideLayer::Step>& steps() {
    static const std::vector<NewGuideLayer::Step> all{
        {5101,
         true,
         {320, 701},
         true,
         rel(232, 203),
         {rel(541, 568), rel(-172, 568), rel(320, 843), rel(320, -359)}},
        {5102, true, {320, 972}, true, {426, 492}, {{320, 1133}, {320, -90}}},
        {5201, false, kSmallBox, true, rel(210, 903), {{320, 1601}, {320, 340}}},
        {5202, false, kSmallBox, true, {88, 614}, {{320, 1269}, {320, 52}, {440, 693}}},
        {5203, false, kSmallBox, true, {199, 614}, {{320, 1269}, {320, 52}, {536, 693}, {-196, 693}}},
        {5204, false, kSmallBox, true, {361, 368}, {{320, 1004}, {320, -218}, {711, 693}, {-29, 693}}},
        {5205, false, kSmallBox, false, {}, {{320, 693}}},
        {5206, false, kSmallBox, false, {}, {{320, 693}}},
        {5207, false, kSmallBox, true, rel(197, 746), {{320, 1478}, {320, 191}}},
        {5208, false, kSmallBox, true, rel(212, 718), {{320, 1364}, {320, 153}}},
        {5301, false, kSmallBox, true, {582, 289}, {{320, 975}, {186, 693}}},
        {5302, false, {320, 1029}, true, {582, 289}, {{320, 1474}, {320, -173}}},
        {5303, false, {320, 1029}, true, {546, 276}, {{320, 956}, {16, 693}}},
        {5304, false, kSmallBox, false, {}, {{320, 693}}},
        {5401, false, kSmallBox, true, {184, 224}, {{320, 855}, {320, -341}, {551, 693}}},
        {5402, false, kSmallBox, false, {}, {{320, 693}}},
        {5501, false, kSmallBox, false, {}, {{320, 693}}},
        {5502, false, kSmallBox, true, {515, 606}, {{320, 1298}, {320, 47}, {856, 693}, {122, 693}}},
        {5503, false, kSmallBox, true, rel(186, 936), {{320, 1602}, {320, 333}}},
    };
    return all;
}

} // namespace

const NewGuideLayer::Step* NewGuideLayer::stepFor(int guideState) {
    for (const Step& s : steps())
        if (s.state == guideState) return &s;
    return nullptr;
}

tk::Vec2 NewGuideLayer::toScreen(const Point& p) {
    return p.relative ? Utils::setRelativePos(p.x, p.y) : Utils::setAbsolutePos(p.x, p.y);
}

tk::RefPtr<NewGuideLayer> NewGuideLayer::create(int guideState) {
    auto layer = tk::makeRef<NewGuideLayer>();
    if (!layer || !layer->initWithState(guideState)) return nullptr;
    return layer;
}

bool NewGuideLayer::initWithState(int guideState) {
    if (!tk::Layer::init()) return false;
    const Step* step = stepFor(guideState);
    // GUIDE_BLOCK has no table row, so it passes without a step. Unknown numbers stop here, before
    // state changes, so a failed create keeps the previous step number.
    if (guideState != GUIDE_BLOCK && !step) return false;
    state = guideState;
    auto content = tk::Layer::create();
    addChild(content, 1);
    contentLayer = content;
    auto* u = Utils::getInstance();
    tk::Size screen = VisibleRect::getVisibleRect().size;

    if (guideState == GUIDE_BLOCK) {
        // Two empty layers serve as the button's pictures, so nothing is drawn. This branch must
        // return before the code below, because step is null here.
        auto normal = tk::Layer::create(), pressed = tk::Layer::create();
        u->addSpriteMenu(
            normal, pressed, [this](tk::Ref* s) { menuCallback(s); }, 0, VisibleRect::center(), content, 0, 1,
            255);
        return true;
    }

    auto box = u->addSpriteFrame(step->bigBox ? "guide_box_b.png" : "guide_box_s.png", toScreen(step->box),
                                 content, 2);
    textBox = box;
    const tk::Size& bs = box->getContentSize();
    auto text = tk::Label::createWithSystemFont(
        ReadJson::getInstance()->getStringByKey("yd_ms_" + std::to_string(guideState)), "", 25,
        {bs.width * 0.8f, 0}, tk::TextHAlignment::CENTER);
    text->setPosition(box->getPosition());
    content->addChild(text, 3);
    appear(box);
    appear(text);

    if (step->hasArrow) {
        auto a = u->addSpriteFrame("guide_box_sj.png", toScreen(step->arrow), content, 4);
        arrow = a;
        ActionUtil::getInstance()->buttonAction(arrow);
    }

    bool closes = guideState == GUIDE_RUBBISH_DONE;
    std::vector<bool> bands;
    for (const Point& m : step->masks) {
        // The design space is 640 wide, so x 320 marks a mask centred across it. One flag is
        // pushed per mask, which keeps bands and masks aligned by index for evenVeil.
        bands.push_back(m.x == 320);
        auto menu = u->addMenu(
            "guide_mask.png", "", "",
            [this, closes](tk::Ref* s) { closes ? outCallback(s) : menuCallback(s); }, 0, toScreen(m),
            content, 1, 1, 255);
        // The layout needs a fixed footprint; a band across the screen spans the whole visible width.
        if (auto* item = menu->getChildren().empty() ? nullptr : menu->getChildren().front().get()) {
            tk::Size art = item->getContentSize();
            // A band reaches 2 units past the visible width on wide screens: 768 gives 770, while
            // 600 stays at 640.
            float width = m.x == 320 ? std::max(kMaskWidth, screen.width + 2) : kMaskWidth;
            if (art.width > 0 && art.height > 0) item->setScale(width / art.width, kMaskHeight / art.height);
        }
        masks.push_back(menu);
    }
    evenVeil(bands);
    return true;
}

// Cuts each side mask down to the gap between the bands. Taking the table numbers of step 5202 as
// they stand, the bands cover y 701 to 1837 and -516 to 620, and the side mask 125 to 1261. Its
// low edge moves to 619.5 and its high edge to 701.5, so at that height only x below 120 stays
// open.
void NewGuideLayer::evenVeil(const std::vector<bool>& isBand) {
    auto itemOf = [](tk::Node* mask) -> tk::Node* {
        return mask->getChildren().empty() ? nullptr : mask->getChildren().front().get();
    };
    // The item's box is relative to its menu, so the menu's position is added to make boxes of
    // different masks comparable.
    auto boxOf = [](tk::Node* mask, tk::Node* item) {
        tk::Rect r = item->getBoundingBox();
        r.origin = r.origin + mask->getPosition();
        return r;
    };
    std::vector<tk::Rect> bands;
    for (size_t i = 0; i < masks.size() && i < isBand.size(); ++i)
        if (tk::Node* item = itemOf(masks[i]); item && isBand[i]) bands.push_back(boxOf(masks[i], item));
    for (size_t i = 0; i < masks.size() && i < isBand.size(); ++i) {
        tk::Node* m = masks[i];
        tk::Node* item = itemOf(m);
        if (!item || isBand[i]) continue;
        const tk::Rect r = boxOf(m, item);
        float low = r.getMinY(), high = r.getMaxY();
        // A hair under the band's edge: edges that only meet leave a line of pixels unveiled.
        constexpr float kSeam = 0.5f;
        for (const tk::Rect& b : bands) {
            if (b.getMinY() <= low && b.getMaxY() > low) low = b.getMaxY() - kSeam;
            if (b.getMaxY() >= high && b.getMinY() < high) high = b.getMinY() + kSeam;
        }
        // The bands already cover this mask's full height, so it is hidden instead of getting a
        // zero or negative scale.
        if (high <= low) {
            m->setVisible(false);
            continue;
        }
        // The item shrinks to the remaining span, and the menu moves so that the item's middle
        // lands on the span's middle. In the example the height becomes 82 and the mask moves down
        // by 32.5.
        item->setScaleY(item->getScaleY() * (high - low) / r.size.height);
        m->setPositionY(m->getPositionY() + (low + high) / 2 - r.getMidY());
    }
}

void NewGuideLayer::appear(tk::Node* node) {
    // The resting place is read before the move starts: the node fades in while sinking 20 units,
    // then rises back to exactly this spot.
    tk::Vec2 at = node->getPosition();
    node->setOpacity(0);
    node->runAction(tk::Sequence::create(
        tk::Spawn::create(tk::EaseSineIn::create(tk::MoveTo::create(0.16f, {at.x, at.y - 20})),
                          tk::FadeIn::create(0.16f)),
        tk::MoveTo::create(0.083f, at)));
}

bool NewGuideLayer::covers(tk::Vec2 world) const {
    for (const tk::Node* mask : masks)
        for (const auto& item : mask->getChildren())
            if (item->getBoundingBox().containsPoint(mask->convertToNodeSpace(world))) return true;
    return false;
}

bool NewGuideLayer::canPress(const tk::Node* target) const {
    if (!target) return false;
    // A hidden ancestor hides the target as well, so the whole parent chain is checked.
    for (const tk::Node* n = target; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // A grid over the target's box: a hole narrower than the target still lets a finger through.
    constexpr int kSamples = 7;
    const tk::Size size = target->getContentSize();
    const tk::Rect screen = VisibleRect::getVisibleRect();
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            // Samples sit at cell centres, away from the edges: a 70-wide target is tested at 5,
            // 15 and so on up to 65.
            tk::Vec2 local{size.width * (float(i) + 0.5f) / kSamples,
                           size.height * (float(j) + 0.5f) / kSamples};
            tk::Vec2 world = target->convertToWorldSpace(local);
            if (screen.containsPoint(world) && !covers(world)) return true;
        }
    return false;
}

void NewGuideLayer::menuCallback(tk::Ref*) {}

void NewGuideLayer::outCallback(tk::Ref*) {
    // The parent may hold the last reference, so this one keeps the object alive until the
    // function returns.
    tk::RefPtr<NewGuideLayer> keep(this);
    removeFromParent();
}
