/*
 * Builds a bar of three amounts, copies their values from GameData and turns a tap on one into an
 * open store page. One shared instance is created on demand and moved between scenes, so it
 * outlives a scene change but not a director reset. The pills sit on an inner layer, which the
 * animations slide while the bar's own position stays put. Amounts are not watched: code that
 * changes them has to call updataTopData afterwards.
 */
#include "framework/TopInformation.h"

#include "framework/LabelFit.h"
#include "framework/NumberFormat.h"
#include <algorithm>

#include "data/GameData.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/LabelFit.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

#include <algorithm>

namespace {

constexpr int kBarSheet = 34; // the pills and their icons

// Hands out the slot by reference, so getInstance fills and reset empties the same one.
tk::RefPtr<TopInformation>& instanceSlot() {
    static tk::RefPtr<TopInformation> instance;
    return instance;
}

tk::Node* sceneChild(int tag) {
    auto* scene = tk::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(tag) : nullptr;
}

// Power 5 of 30 gives "5/30".
std::string powerText(int power, int powerMax) {
    return formatNumber("%d/%d", power, powerMax);
}

} // namespace

TopInformation* TopInformation::getInstance() {
    auto& s = instanceSlot();
    if (!s) {
        s = tk::makeRef<TopInformation>();
        // Kept apart from the slot: a bar built again after a reset must not add a second hook.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            // The director's reset drops every scene; a bar built for the old ones goes with them.
            tk::Director::addResetHook([] { TopInformation::reset(); });
        }
    }
    return s.get();
}

// Detaches the bar before the slot lets go, since a parent would otherwise keep holding it.
// Pointers from an earlier getInstance should not be used after this.
void TopInformation::reset() {
    auto& s = instanceSlot();
    if (s) s->removeFromParent();
    s.reset();
}

tk::Node* TopInformation::mapLayer() {
    return sceneChild(kMapLayerTag);
}
tk::Node* TopInformation::shiftLayer() {
    return sceneChild(kShiftLayerTag);
}

bool TopInformation::init() {
    if (!Layer::init()) return false;
    // The sheet comes before the pills, which look up their images by frame name.
    ImageControl::initImageResourse(kBarSheet);
    auto layer = tk::Layer::create();
    mLayer = layer;
    addChild(layer);
    endPos = {0, 0};
    mLayer->setPosition(endPos);

    // The inset lowers the bar in design units: 40 gives y = 1300, which the converters then scale
    // to the screen.
    float y = kBarY - GameData::getInstance()->topInset;
    addPill(1, "btn_level_cash.png", "btn_level_cash_ui.png", Utils::setAbsoluteLeftPos(kCashX, y), -62, 73,
            roomCash, lbCash, nullptr, nullptr);
    addPill(2, "btn_level_coin.png", "btn_level_coin_ui.png", Utils::setRelativePos(332, y), -89, 93,
            roomMoney, lbMoney, nullptr, nullptr);
    addPill(3, "btn_level_power.png", "btn_level_power_ui.png", Utils::setAbsoluteRightPos(548, y), -58, 59,
            roomPower, lbPower, &pPower, &pPowerAdd);
    // Has to follow the three pills, as it writes to the labels and the plus they create.
    updataTopData();
    return true;
}

// `room` and `label` are always filled in; the icon and the plus are handed back only where the
// caller passes a place for them.
void TopInformation::addPill(int tag, const char* frame, const char* icon, tk::Vec2 pos, float iconDx,
                             float addDx, float& room, tk::Label*& label, tk::Sprite** iconOut,
                             tk::Sprite** addOut) {
    auto* u = Utils::getInstance();
    u->addMenuFrame(
        frame, "", "", [this](tk::Ref* sender) { menuCallback(sender); }, tag, pos, mLayer, 1);
    auto i = u->addSpriteFrame(icon, pos + tk::Vec2(iconDx, 0), mLayer, 2);
    auto plus = u->addSpriteFrame("level_ui_add.png", pos + tk::Vec2(addDx, 0), mLayer, 2);
    auto l = u->addBMFont(kFont, "", mLayer, 3, tk::TextHAlignment::CENTER, pos);
    label = l;
    // The amount is centred between the icon and the plus, with a little air on both sides.
    constexpr float kGap = 4;
    // Both distances run from the pill's centre; the smaller is doubled because centred text grows
    // both ways. With offsets -62 and 73, an icon 40 wide and a plus 30 wide leave 42 and 58, so
    // room = 2 * (42 - 4) = 76.
    float iconRight = -iconDx - i->getContentSize().width / 2,
          plusLeft = addDx - plus->getContentSize().width / 2;
    room = 2 * (std::min(iconRight, plusLeft) - kGap);
    if (iconOut) *iconOut = i;
    if (addOut) *addOut = plus;
}

void TopInformation::attachTo(tk::Node* parent, int z) {
    // Holds the bar while it is between parents. A null parent leaves it detached, with the slot
    // still owning it.
    tk::RefPtr<tk::Node> keep(this);
    if (getParent()) removeFromParentAndCleanup(false);
    if (parent) parent->addChild(keep, z);
}

void TopInformation::updataTopData() {
    auto* gd = GameData::getInstance();
    lbCash->setString(std::to_string(int(gd->cash)));
    lbMoney->setString(std::to_string(int(gd->money)));
    lbPower->setString(powerText(gd->power, gd->powerMax));
    // Large amounts shrink to stay between the icon and the plus.
    fitLabel(lbCash, {roomCash, 0});
    fitLabel(lbMoney, {roomMoney, 0});
    fitLabel(lbPower, {roomPower, 0});
    // The power label was updated and fitted above even if it is hidden here, so it is ready when
    // power becomes finite again.
    bool infinite = gd->infinitePower;
    lbPower->setVisible(!infinite);
    pPowerAdd->setVisible(!infinite);
    // Built on first need: most players never see it.
    if (infinite && !pPowerInfinite) {
        auto icon = Utils::getInstance()->addSpriteFrame(kInfiniteIcon, lbPower->getPosition(), mLayer, 3);
        pPowerInfinite = icon;
    }
    if (pPowerInfinite) pPowerInfinite->setVisible(infinite);
}

void TopInformation::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    int tag = item->getTag();
    if (tag < 1 || tag > 3) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3", false);
    // Goes before the store lookup: if returnLayer names a store open on the map, that one is
    // removed here and a new one is built below.
    RemoveBeforeLayer();
    tk::Node* host = mapLayer();
    if (!host) host = shiftLayer();
    if (!host) return;
    int page = tag == 3 ? kPowerPage : kCoinPage;
    if (tk::Node* store = host->getChildByTag(kStoreTag)) {
        ScreenRegistry::switchStorePage(store, page);
        return;
    }
    if (auto store = ScreenRegistry::make(kStoreTag, page)) host->addChild(store, kStoreZ, kStoreTag);
}

void TopInformation::RemoveBeforeLayer() {
    tk::Node* map = mapLayer();
    if (!map) return;
    // returnLayer is only read here, not reset; if the map has no child with that tag, nothing
    // happens.
    int tag = GameData::getInstance()->returnLayer;
    tk::Node* popup = map->getChildByTag(tag);
    if (!popup) return;
    if (tag == kEventTag || tag == kSignInTag)
        tk::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(popup, true);
    popup->removeFromParent();
}

// Does nothing without a map. The move targets are absolute: with a visible top of 1385 the layer
// goes to y = 173, then to endPos, wherever it started.
void TopInformation::topInfoAct() {
    if (!mapLayer()) return;
    mLayer->runAction(tk::Sequence::create(tk::MoveTo::create(0.05f, {0, VisibleRect::top().y / 8}),
                                           tk::DelayTime::create(0.1f), tk::MoveTo::create(0.05f, endPos)));
}

void TopInformation::topUiActInGame() {
    // Starts a full visible height above its place. endPos itself is unchanged, so it still marks
    // the normal position after the slide.
    mLayer->setPosition(endPos + tk::Vec2(0, VisibleRect::top().y));
    ActionUtil::getInstance()->layerAction(mLayer, endPos - tk::Vec2(0, 50));
}

void TopInformation::mPowerAction(tk::Node* parent, tk::Vec2 point, bool toBar, std::function<void()> step,
                                  std::function<void()> last) {
    // On this early return neither callback runs, so a caller waiting for `last` needs a valid
    // parent.
    if (!parent || !pPower) return;
    // The bar's icon and `parent` live in different spaces, so the position goes through world
    // space.
    tk::Vec2 bar =
        parent->convertToNodeSpace(pPower->getParent()->convertToWorldSpace(pPower->getPosition()));
    tk::Vec2 from = toBar ? point : bar, to = toBar ? bar : point;
    auto* u = Utils::getInstance();
    for (int i = 0; i < 3; ++i) {
        auto icon = u->addSpriteFrame("btn_level_power_ui.png", from, parent, 20 - i);
        const auto& size = icon->getContentSize();
        u->addParticle("lz/particle_jinbifei2.plist", {size.width / 2, size.height / 2}, icon, 1);
        tk::Node* n = icon;
        bool isLast = i == 2;
        // The third icon flies longest (0.5 s against 0.3 and 0.4), which makes its `last` the
        // final call. `keep` holds the icon through its removal, because this runs from the icon's
        // own action.
        auto arrive = tk::CallFunc::create([n, step, last, isLast] {
            tk::RefPtr<tk::Node> keep(n);
            n->removeFromParent();
            if (step) step();
            if (isLast && last) last();
        });
        icon->runAction(tk::Sequence::create(tk::MoveTo::create(0.3f + 0.1f * float(i), to), arrive));
    }
}
