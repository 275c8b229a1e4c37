/*
 * Lists the achievement records in a table and pays out the reward of a tier when its button is
 * tapped. The table calls back for the size, number and content of its cells, and a cell is filled
 * from the record at its index. A tap goes through claimTier(), then the saved tier and state, the
 * balances and the counters, and ends in a reload that shows the result. State 1 brings up the
 * claim button; state 2 replaces rewards, bar and button with a finished image.
 */
#include "collections/AchievementTableView.h"

#include "collections/AchievementRules.h"
#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/scene/ProgressTimer.h"
#include "framework/SoundData.h"
#include "framework/TopInformation.h"
#include "framework/Utils.h"

namespace {

// Name and description on the light cell.
constexpr tk::Color3B kNameColor{27, 94, 32};
constexpr tk::Color3B kDescriptionColor{85, 85, 85};
// First arguments of achievementCount() when a claim pays out: one goes with the cash amount, the
// other with the coins.
constexpr int kCashGained = 8, kCoinsGained = 6;

std::string languageImage(const char* base) {
    return std::string(base) + std::to_string(GameData::getInstance()->language) + ".png";
}

const Achievement* recordAt(ssize_t index) {
    const auto& records = AchievementData::getInstance()->records();
    if (index < 0 || size_t(index) >= records.size()) return nullptr;
    return &records[size_t(index)];
}

// Space kept free between a reward number and what stands to its right, and at both ends of the
// bar's counter.
constexpr float kGap = 4;

// A node at x 200, 40 wide and anchored at 0.5, has its left edge at 180. Scale is not taken into
// account.
float leftEdge(const tk::Node* n) {
    return n->getPositionX() - n->getContentSize().width * n->getAnchorPoint().x;
}

void fitInto(tk::Label* label, float room) {
    fitLabel(label, {room, 0});
}

// The reference passed in ends with this call, so the returned plain pointer relies on the label's
// parent to keep it alive.
tk::Label* leftLabel(tk::RefPtr<tk::Label> label) {
    label->setAnchorPoint({0, 0.5f});
    label->setHorizontalAlignment(tk::TextHAlignment::LEFT);
    return label.get();
}

} // namespace

bool AchievementTableView::init() {
    if (!Layer::init()) return false;
    // The full cell image, no margin.
    auto frame = tk::Sprite::createWithSpriteFrameName("scsj_cellBox.png");
    // Must be set before createTableView(), which hands it on as the size of a cell.
    cellSize_ = frame ? frame->getContentSize() : tk::Size();
    createTableView();
    return true;
}

void AchievementTableView::createTableView() {
    table_ = Utils::addListView(this, this, this, cellSize_, kRows, {320, 646});
}

tk::Size AchievementTableView::cellSizeForTable(tk::TableView*) {
    return cellSize_;
}

ssize_t AchievementTableView::numberOfCellsInTableView(tk::TableView*) {
    return ssize_t(AchievementData::getInstance()->records().size());
}

tk::RefPtr<tk::TableViewCell> AchievementTableView::tableCellAtIndex(tk::TableView* table, ssize_t idx) {
    auto cell = table->dequeueCell();
    if (!cell) cell = tk::TableViewCell::create();
    // A recycled cell still holds the children of the record it showed before; without this the
    // new ones would pile up on top of them.
    cell->removeAllChildren();
    cellBox(cell, idx);
    return cell;
}

void AchievementTableView::cellBox(tk::TableViewCell* cell, ssize_t index) {
    const Achievement* a = recordAt(index);
    if (!a) return;
    Utils* u = Utils::getInstance();
    auto back = u->addSpriteFrame("scsj_cellBox.png", {cellSize_.width / 2, cellSize_.height / 2}, cell, 0);
    // Positions below are fractions of the background's size, so the layout follows the image if
    // its size changes.
    const float w = back->getContentSize().width, h = back->getContentSize().height;

    if (a->state < 2) {
        u->addSpriteFrame(languageImage("cj_jl_"), {0.13f * w, 0.17f * h}, back, 1);
        u->addSpriteFrame("cj_cash_ui.png", {0.29f * w, 0.18f * h}, back, 1);
        auto cash = u->addBMFont("bmFont/cj_award_num.fnt", std::to_string(a->rewardCash), back, 1,
                                 tk::TextHAlignment::LEFT, {0.33f * w, 0.15f * h});
        cash->setAnchorPoint({0, 0.5f});
        auto coinIcon = u->addSpriteFrame("cj_coin_ui.png", {0.44f * w, 0.18f * h}, back, 1);
        auto money = u->addBMFont("bmFont/cj_award_num.fnt", std::to_string(a->rewardMoney), back, 1,
                                  tk::TextHAlignment::LEFT, {0.48f * w, 0.15f * h});
        money->setAnchorPoint({0, 0.5f});
        const tk::Vec2 barAt(0.8f * w, 0.15f * h);
        auto frame = u->addSpriteFrame("cj_jindu_b.png", barAt, back, 1);
        auto fill = tk::Sprite::createWithSpriteFrameName("cj_jindu_t.png");
        // An empty sprite takes the place of a missing fill frame, so the timer is not handed a
        // null.
        auto bar = tk::ProgressTimer::create(fill ? fill : tk::Sprite::create());
        bar->setType(tk::ProgressTimer::Type::BAR);
        // A midpoint at x 0 and a change rate of (1, 0) make the bar grow from its left edge along
        // x, with its height unchanged.
        bar->setMidpoint({0, 0.5f});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(achievementPercent(a->progress, a->threshold));
        bar->setPosition(barAt);
        back->addChild(bar, 2);
        auto text = u->addBMFont("bmFont/cj_jd_num.fnt", achievementProgressText(a->progress, a->threshold),
                                 back, 3, tk::TextHAlignment::CENTER, {0.8f * w, 0.21f * h});
        // Large rewards and counts shrink rather than run into the next icon or out of the bar.
        const float barLeft = barAt.x - frame->getContentSize().width / 2;
        // The room runs from the label's own left edge, where it is anchored, to the next obstacle
        // less the gap. With the cash at x 200 and the coin icon starting at 260, that is 260 - 4
        // - 200 = 56.
        fitInto(cash, leftEdge(coinIcon) - kGap - cash->getPositionX());
        fitInto(money, barLeft - kGap - money->getPositionX());
        // The counter is centred over the bar, so the gap comes off twice: a frame 150 wide leaves
        // 142.
        fitInto(text, frame->getContentSize().width - 2 * kGap);
        // The button's tag is the achievement's id, not its row, because menuCallback() finds the
        // record by id.
        if (a->state == 1)
            u->addMenuFrame(
                "cj_klq_an.png", "", languageImage("cj_lq_"), [this](tk::Ref* s) { menuCallback(s); }, a->id,
                {0.82f * w, 0.76f * h}, back, 1);
    } else {
        u->addSpriteFrame(languageImage("perfect_"), {0.82f * w, 0.5f * h}, back, 1);
    }

    const tk::Vec2 medalAt(0.14f * w, 0.6f * h);
    if (a->tier > 0)
        u->addSpriteFrame("chengjiu_level_" + std::to_string(a->icon) + ".png", medalAt, back, 1,
                          kMedalScale);
    else
        u->addSpriteFrame(greyMedal(a->icon), medalAt, back, 1, kMedalScale);

    // The six stars stand at 0.32 to 0.57 of the width in steps of 0.05. At tier 2 the stars with
    // i = 0 and 1 are full; their empty versions are hidden so that they do not show from behind.
    for (int i = 0; i < kAchievementTiers; ++i) {
        const tk::Vec2 at(0.32f * w + 0.05f * w * float(i), 0.85f * h);
        auto empty = u->addSpriteFrame("scsj_star_b.png", at, back, 1);
        if (i < a->tier) {
            empty->setVisible(false);
            u->addSpriteFrame("scsj_star_t.png", at, back, 2);
        }
    }

    leftLabel(u->addLabel(a->name, "", 24, back, {0.29f * w, 0.66f * h}, 1, kNameColor));
    auto description =
        leftLabel(u->addLabel(a->description, "", 20, back, {0.29f * w, 0.5f * h}, 1, kDescriptionColor));
    // The height of 0 leaves the number of lines open, while the width makes the text wrap at 0.7
    // of the cell.
    description->setDimensions(0.7f * w, 0);
}

void AchievementTableView::menuCallback(tk::Ref* sender) {
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    const int id = item->getTag();
    AchievementData* data = AchievementData::getInstance();
    const Achievement* found = nullptr;
    for (const Achievement& a : data->records())
        if (a.id == id) found = &a;
    if (!found) return;
    // Judged by the record as it is now, not as it was when the button was drawn, so a tap that
    // arrives after the tier was claimed pays nothing.
    const AchievementClaim claim = claimTier(found->tier, found->state);
    if (!claim.accepted) return; // a stale button
    // Copied out before aoAchievementInit() runs, so the payout is that of the tier just claimed
    // whatever happens to the record found points to.
    const int cash = found->rewardCash, money = found->rewardMoney;

    SoundData::getInstance()->playSound("mp3/sound_lqcj.mp3");
    GameData* gd = GameData::getInstance();
    gd->achievementStars += 1;
    // The record itself is not changed here. The new tier and state go into the save data, and
    // both must be there before aoAchievementInit() below.
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kAchievementTier, id).c_str(),
                       std::to_string(claim.tier), false);
    ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::numbered(SaveKeys::kAchievementState, id).c_str(),
                       std::to_string(claim.state), false);
    // The next tier's target before the rewards count, so a completed achievement counts no more.
    data->aoAchievementInit();

    gd->cash = addReward(gd->cash, cash);
    // The counter gets the full reward, even where addReward() has capped the balance.
    data->achievementCount(kCashGained, cash);
    gd->money = addReward(gd->money, money);
    data->achievementCount(kCoinsGained, money);
    // The tier is saved as collected, so its reward is saved with it.
    gd->saveData(GAME_DATA_CASH);
    gd->saveData(GAME_DATA_MONEY);
    TopInformation::getInstance()->updataTopData();
    // Comes last so that the cells are rebuilt from the records as the claim and the counts above
    // have left them.
    updataCell();
}

void AchievementTableView::updataCell() {
    // There is no table until createTableView() has run.
    if (table_) table_->reloadDataKeepingOffset();
}
