/*
 * Chooses one uncollected milestone for the player's highest level and either shows a panel that
 * pays it or flies a feature icon across the map. init settles the milestone and the amounts,
 * onEnter picks the route, and both routes end in leave, which may open the sign-in screen before
 * the popup removes itself. The milestone is marked in the player's saved properties just before
 * leaving, and the next init reads that mark to pass over it. Two functions set from outside tell
 * whether a sign-in is due and where an icon should fly; either may be unset.
 */
#include "framework/RewardLabel.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "engine/scene/LayerColor.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/ScreenRegistry.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"
#include "framework/VisibleRect.h"

namespace {

std::function<bool()>& signInDue() {
    static std::function<bool()> f;
    return f;
}

std::function<tk::Vec2(int)>& featureTarget() {
    static std::function<tk::Vec2(int)> f;
    return f;
}

constexpr int kPublicSheet = 35, kClosingSheet = 17, kRouletteSheet = 30, kBarSheet = 34;

} // namespace

void RewardLabel::setSignInDue(std::function<bool()> due) {
    signInDue() = std::move(due);
}

void RewardLabel::setFeatureTarget(std::function<tk::Vec2(int)> target) {
    featureTarget() = std::move(target);
}

// Gives an empty name for a marker outside 201 to 205, so callers check isFeatureMarker first.
const char* RewardLabel::featureIcon(int marker) {
    switch (marker) {
    case 201:
        return "level_mf.png";
    case 202:
        return "level_scsj.png";
    case 203:
        return "level_bk.png";
    case 204:
        return "level_nd.png";
    case 205:
        return "level_cj.png";
    default:
        return "";
    }
}

bool RewardLabel::init() {
    // The flying feature icon lets the map be played under it; only the panel takes the touches.
    if (!initWithoutSwallowing()) return false;
    auto* gd = GameData::getInstance();
    // The test handed over says whether a milestone is already collected: its saved property is
    // anything but 0.
    chosen = chooseMilestone(gd->levelMax, [](const Milestone& m) {
        return ConfigXml::getProp(SaveKeys::kPlayer, milestoneKey(m).c_str()) != 0;
    });
    // Still a success: the popup must enter the scene so that onEnter can take it away again.
    if (!chosen) return true;
    int drawn = tk::Random::getInstance().nextBelow(4) + 2;
    // The amounts are settled once, here, so the panel shows the same numbers that collect pays.
    auto r = milestoneReward(chosen->marker, gd->levelMax, drawn);
    coins = r.coins, cash = r.cash, power = r.power, powerMaxRaise = r.powerMaxRaise, picture = r.picture;
    return true;
}

void RewardLabel::onEnter() {
    Layer::onEnter();
    // Entering the scene again with the panel already built must not build a second one.
    if (mLayer || isLeaving()) return;
    if (!chosen) {
        // Nothing to give: gone on the next frame (not while the parent is adding it).
        scheduleOnce([this](float) { leave(); }, 0, "leave");
        return;
    }
    if (isFeatureMarker(chosen->marker))
        flyFeature();
    else
        showPanel();
}

void RewardLabel::showPanel() {
    // The map under the panel must not open a preview or the side menu while it is up.
    swallowTouches();
    // The sheets come first, as the sprites below are made from their frames by name.
    for (int sheet : {kPublicSheet, kClosingSheet, kRouletteSheet, kBarSheet})
        ImageControl::initImageResourse(sheet);
    auto* u = Utils::getInstance();
    int lang = GameData::getInstance()->language;
    auto layer = tk::Layer::create();
    mLayer = layer;
    addChild(layer, 1);

    tk::Vec2 c = VisibleRect::center();
    u->addSpriteFrame(formatNumber("xyzp_gxn_%d.png", lang), c + tk::Vec2(0, 230), mLayer, 2);
    u->addSpriteFrame(formatNumber("xyzp_indx_%d.png", picture), c + tk::Vec2(0, 60), mLayer, 2);
    struct Amount {
        int value;
        const char* icon;
    };
    const Amount amounts[] = {{coins, "closing_win_ui_coin.png"},
                              {cash, "closing_win_ui_cash.png"},
                              {power + powerMaxRaise, "ui_power.png"}};
    // The shown amounts stand 160 apart and centred as a group: one sits at the centre, two at -80
    // and +80, three at -160, 0 and +160. Amounts of zero take no place.
    int shown = 0;
    for (const Amount& a : amounts) shown += a.value > 0;
    float x = c.x - float(shown - 1) * 80;
    for (const Amount& a : amounts) {
        if (a.value <= 0) continue;
        u->addSpriteFrame(a.icon, {x - 30, c.y - 90}, mLayer, 2);
        // A raise of the maximum puts a plus sign on the power amount: power 5 with a raise of 1
        // reads "+6", power 5 alone reads "5".
        auto l = u->addLabel(
            formatNumber(a.icon == std::string("ui_power.png") && powerMaxRaise ? "+%d" : "%d", a.value),
            "fonts/BRLNSDB.TTF", 35, mLayer, {x + 25, c.y - 90}, 2);
        // Anchored at its left edge, so a longer number grows away from its icon.
        l->setAnchorPoint({0, 0.5f});
        x += 160;
    }
    u->addMenuFrame(
        "public_closing_menu.png", "", formatNumber("xyzp_tbl_%d.png", lang), [this](tk::Ref*) { collect(); },
        1, c + tk::Vec2(0, -230), mLayer, 3);
    inAction();
}

// Takes the panel's present position as the goal, lifts the panel above the screen and lets
// layerAction bring it back. What follows waits for the arrival: dimming, the parts popping,
// particle and sound.
void RewardLabel::inAction() {
    tk::Vec2 home = mLayer->getPosition();
    mLayer->setPosition(home + tk::Vec2(0, VisibleRect::top().y));
    ActionUtil::getInstance()->layerAction(mLayer, home, [this] {
        // The dimming is a child of the popup at z 0, not of the panel, so it lies behind mLayer
        // at z 1.
        addDimming();
        // Runs before the particle is added, so the particle is left out of the popping.
        for (const auto& child : mLayer->getChildren())
            ActionUtil::getInstance()->bubbleAction(child, 0, 255);
        // Pictures up to 2 take the first particle, 3 and 4 the second, 5 and up the third.
        const char* particle = picture <= 2   ? "lz/particle_tili.plist"
                               : picture <= 4 ? "lz/particle_dedaojinbi.plist"
                                              : "lz/particle_cash.plist";
        Utils::getInstance()->addParticle(particle, VisibleRect::center() + tk::Vec2(0, 60), mLayer, 4);
        SoundData::getInstance()->playSound("mp3/sound_tgxx.mp3", false);
    });
}

// Needs a chosen feature marker. The icon flies for kFeatureFlight seconds, and the milestone is
// marked on arrival, so a flight cut short leaves it uncollected.
void RewardLabel::flyFeature() {
    ImageControl::initImageResourse(kBarSheet);
    auto* u = Utils::getInstance();
    auto icon = u->addSpriteFrame(featureIcon(chosen->marker), VisibleRect::center(), this, 2);
    const auto& size = icon->getContentSize();
    // A child of the icon, placed at its middle, so the particle travels with it.
    u->addParticle("lz/particle_jinbifei2.plist", {size.width / 2, size.height / 2}, icon, 1);
    tk::Vec2 target = featureTarget() ? featureTarget()(chosen->marker) : VisibleRect::rightTop();
    // MoveTo works in the parent's coordinates, so the world-space target is converted to this
    // popup's space.
    icon->runAction(tk::Sequence::create(tk::MoveTo::create(kFeatureFlight, convertToNodeSpace(target)),
                                         tk::CallFunc::create([this] {
                                             // Marking comes first, as leave takes the popup out
                                             // of the scene.
                                             markCollected();
                                             leave();
                                         })));
}

// Reads chosen without a check, so callers make sure there is a milestone. The "1" is what init's
// test takes as collected.
void RewardLabel::markCollected() {
    ConfigXml::setProp(SaveKeys::kPlayer, milestoneKey(*chosen).c_str(), "1", false);
}

void RewardLabel::collect() {
    // A second tap while the popup is leaving must not pay twice.
    if (isLeaving() || !chosen) return;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3", false);
    auto* gd = GameData::getInstance();
    if (coins > 0) {
        // The check for more than 0 keeps a negative amount from turning into a huge unsigned one.
        gd->money += uint32_t(coins);
        AchievementData::getInstance()->achievementCount(6, coins);
    }
    if (cash > 0) {
        gd->cash += uint32_t(cash);
        AchievementData::getInstance()->achievementCount(8, cash);
    }
    // Power may pass powerMax; the power clock then waits until it is spent down.
    gd->power += power;
    gd->powerMax += powerMaxRaise;
    // The marker goes with the payment: a panel left any other way is shown again next time.
    markCollected();
    // Saved once the balances and the mark are both set, then the bar is refreshed with the new
    // totals.
    gd->saveData(GAME_DATA_ALL);
    if (auto* bar = TopInformation::getInstance()) bar->updataTopData();
    leave();
}

void RewardLabel::leave() {
    // True for the first call only, so the sign-in rule and the removal run once.
    if (!beginLeaving()) return;
    auto* gd = GameData::getInstance();
    // A player before the first lesson gets the lesson's pointer next, which covers everything but
    // level 1: a calendar opened now could not be closed. It waits for the map's sign-in button.
    if (signInDue() && signInDue()() && gd->signInDot && gd->stageCount > 1) {
        // Cleared before the screen opens, so the same red point does not open the sign-in again.
        gd->signInDot = false;
        gd->pendingTip = 2;
        if (tk::Node* map = TopInformation::mapLayer())
            if (auto signIn = ScreenRegistry::make(kSignInTag, 0))
                map->addChild(signIn, kSignInZ, kSignInTag);
    }
    // The parent may hold the last reference; this one keeps the object alive until the function
    // ends.
    tk::RefPtr<tk::Node> keep(this);
    removeFromParent();
}
