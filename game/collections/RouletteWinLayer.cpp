/*
 * Shows one segment's prize and credits it on the collect button. The caller must run initSkin
 * after creation, since init just loads the sheets; initSkin builds the content, lays out the
 * prize line through initAward(nullptr) and starts the slide in. The button comes back into
 * initAward with a sender and goes on to pay, which changes GameData, saves, reports achievements
 * and slides the popup out. When it has left, outCallback removes it and, for a prize from the
 * wheel, tells the wheel to leave too.
 */
#include "collections/RouletteWinLayer.h"

#include "collections/RouletteLayer.h"
#include "collections/RouletteRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/core/Director.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

namespace {

constexpr int kWheelSheet = 30, kClosingSheet = 17, kPublicSheet = 35;
constexpr float kPrizeY = 655;
constexpr const char* kCoinIcon = "closing_win_ui_coin.png";
constexpr const char* kCashIcon = "closing_win_ui_cash.png";
constexpr const char* kPowerIcon = "ui_power.png";

} // namespace

bool RouletteWinLayer::init() {
    if (!PopupLayer::init()) return false;
    for (int sheet : {kWheelSheet, kClosingSheet, kPublicSheet}) ImageControl::initImageResourse(sheet);
    return true;
}

void RouletteWinLayer::initSkin(int segment, bool fromWheel) {
    // content_ doubles as the sign that the popup is built, so a second call changes nothing.
    if (content_) return;
    segment_ = segment;
    fromWheel_ = fromWheel;
    Utils* u = Utils::getInstance();
    const int lang = GameData::getInstance()->language;
    content_ = tk::Layer::create();
    addChild(content_, 1);
    auto background = u->addSpriteFrame("xyzp_jl_bj.png", Utils::setAbsolutePos(320, 758), content_, 0);
    background_ = background;
    u->addSpriteFrame(formatNumber("xyzp_gxn_%d.png", lang), Utils::setAbsolutePos(320, 1006), content_, 1);
    u->addSpriteFrame(formatNumber("xyzp_indx_%d.png", segment), Utils::setAbsolutePos(320, 842), content_,
                      1);
    auto collect = u->addMenuFrame(
        "public_closing_menu.png", "", formatNumber("xyzp_tbl_%d.png", lang),
        [this](tk::Ref* s) { initAward(s); }, kCollect, Utils::setAbsolutePos(320, 540), content_, 2);
    collect_ = collect;
    initAward(nullptr);
    inAction();
}

void RouletteWinLayer::initAward(tk::Ref* sender) {
    if (sender) {
        auto* item = dynamic_cast<tk::Node*>(sender);
        if (item && item->getTag() == kCollect) pay();
        return;
    }
    Utils* u = Utils::getInstance();
    const RoulettePrize prize = roulettePrize(segment_);
    auto amount = [&](int value, tk::Vec2 pos) {
        // Dark on the popup's light panel.
        return u->addLabel(std::to_string(value), "fonts/BRLNSDB.TTF", 35, content_, pos, 1, {93, 54, 30});
    };
    // Segments 8 and 9 pay coins, cash and power together and need three amounts.
    if (prize.package()) {
        // Three icons at fixed places, each amount ending 5 points left of its icon.
        const std::pair<int, const char*> parts[] = {
            {prize.coins, kCoinIcon}, {prize.cash, kCashIcon}, {prize.power, kPowerIcon}};
        const float xs[] = {240, 400, 510};
        for (size_t i = 0; i < 3; ++i) {
            auto icon =
                u->addSpriteFrame(parts[i].second, Utils::setAbsolutePos(xs[i], kPrizeY), content_, 1);
            const float left = icon->getPositionX() - icon->getBoundingBox().size.width / 2;
            auto label = amount(parts[i].first, {left - 5, icon->getPositionY()});
            // Anchored at its right middle, the label grows to the left with longer numbers and
            // keeps clear of its icon.
            label->setAnchorPoint({1, 0.5f});
        }
        return;
    }
    const tk::Vec2 at = Utils::setAbsolutePos(320, kPrizeY);
    if (prize.powerMax > 0) {
        u->addSpriteFrame("xyzp_jl_logo_tlsx.png", at, content_, 1);
        return;
    }
    // Outside a package one field at most is above zero, so the sum is that amount: segment 3
    // gives 200 + 0 + 0.
    const int value = prize.coins + prize.cash + prize.power;
    if (value <= 0) return; // not a segment of the wheel: nothing to show or pay
    const char* iconName = prize.coins > 0 ? kCoinIcon : prize.cash > 0 ? kCashIcon : kPowerIcon;
    auto label = amount(value, at);
    auto icon = u->addSpriteFrame(iconName, at, content_, 1);
    Utils::twoCenter(label, icon, at.x, 10);
}

void RouletteWinLayer::pay() {
    // Paying ends in outAction, and a popup already leaving pays nothing, so a second tap cannot
    // credit the prize twice.
    if (isLeaving()) return;
    GameData* gd = GameData::getInstance();
    AchievementData* achievements = AchievementData::getInstance();
    const RoulettePrize prize = roulettePrize(segment_);
    gd->money += uint32_t(prize.coins);
    gd->cash += uint32_t(prize.cash);
    gd->power += prize.power;
    // The capacity prize has saveKind -1 and is written under its own key; the other segments go
    // through saveData with their kind, 3 for power, 2 for coins, 1 for cash, 0 for a package.
    if (prize.powerMax > 0) {
        gd->powerMax += prize.powerMax;
        ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kPowerMax, std::to_string(gd->powerMax), false);
    } else {
        gd->saveData(prize.saveKind);
    }
    // A package is left out of the coin and cash counts: segment 9's 2500 coins are not reported.
    if (!prize.package()) {
        if (prize.coins > 0) achievements->achievementCount(6, prize.coins);
        if (prize.cash > 0) achievements->achievementCount(8, prize.cash);
    }
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    if (fromWheel_) achievements->achievementCount(2, 1);
    if (auto* bar = TopInformation::getInstance()) bar->updataTopData();
    outAction();
}

void RouletteWinLayer::inAction() {
    slideIn(content_, Bar::Stays, [this] { inCallback(); });
}

void RouletteWinLayer::inCallback() {
    addDimming();
    // Segments 0 to 2 give power or its capacity, 3 and 4 coins; the rest, packages included,
    // share the cash particles.
    const char* particle = segment_ <= 2   ? "lz/particle_tili.plist"
                           : segment_ <= 4 ? "lz/particle_dedaojinbi.plist"
                                           : "lz/particle_cash.plist";
    Utils::getInstance()->addParticle(particle, Utils::setAbsolutePos(320, 842), content_, 3);
    SoundData::getInstance()->playSound("mp3/sound_tgxx.mp3");
    ActionUtil::getInstance()->bubbleAction(background_);
}

void RouletteWinLayer::outAction() {
    if (!beginLeaving()) return;
    if (collect_) collect_->setEnabled(false);
    slideOut(content_, Bar::Stays, [this] { outCallback(); });
}

void RouletteWinLayer::outCallback() {
    // Removal may drop the last reference to this popup, and its parent can no longer be asked for
    // afterwards, so the popup is held and the wheel looked up beforehand.
    tk::RefPtr<tk::Node> keep(this);
    auto* wheel = fromWheel_ ? dynamic_cast<RouletteLayer*>(getParent()) : nullptr;
    removeFromParent();
    if (wheel) wheel->outAction();
}
