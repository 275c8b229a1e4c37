/*
 * Decides what the level preview shows, what a tap on start leads to and which notices are due.
 * Most functions work only on their arguments. buildNotices() also reads the save through the
 * PropStore it is given, to drop notices already seen, but it does not mark them itself. Dish ids
 * split into an event family and a normal family, and that split selects both the stage counter
 * and the food-menu records that apply.
 */
#include "map/PreviewRules.h"

#include "data/SaveKeys.h"
#include "framework/NumberFormat.h"
#include "shift/ShiftRules.h"

namespace PreviewRules {

int chosenStage(const StageStars& stars) {
    // Stars {2, 0, 1} open stage 2: the first gap counts, even when a later stage has stars.
    for (int s = 0; s < 3; ++s)
        if (stars[size_t(s)] == 0) return s + 1;
    return 3;
}

int bigStarCount(const StageStars& stars) {
    return (stars[0] + stars[1] + stars[2]) / 3;
}

int shownCoinGoal(int coinGoal) {
    // The shift passes at shown x 100 >= goal x 44; the floor would show 106 for 241, which fails.
    if (coinGoal <= 0) return 0;
    // The product is taken in 64 bits so that a large goal cannot overflow an int.
    const int64_t percent = ::kStarPercent[0];
    // Adding 99 before dividing rounds up: at 44 percent, 241 gives 10604, then 10703 / 100 = 107.
    return int((int64_t(coinGoal) * percent + 99) / 100);
}

bool isEventDish(int dishId) {
    return dishId >= 1086 && dishId <= 1102;
}

int dishCounter(int dishId, int stageCount, int hdStageCount) {
    return isEventDish(dishId) ? hdStageCount : stageCount;
}

DishCell dishCell(int dishId, int counter, int unlock, int introState) {
    if (dishId < 1001 || dishId > 1144) return DishCell::Empty;
    // Only a dish whose unlock value equals the counter is marked; both lower and higher values
    // give a plain cell.
    if (counter != unlock) return DishCell::Plain;
    return introState == 2 ? DishCell::NewBadge : DishCell::MysteryBox;
}

// The power check comes before the introduction, so a player short of power gets the hint even
// while a dish waits to be introduced. The limit of 2 matches the cost of 3 in powerAfterStart().
StartStep startStep(bool starting, int power, bool infinitePower, bool introductionPending) {
    if (starting || (power <= 2 && !infinitePower)) {
        // A start already running keeps its power; only a real shortage gets the hint.
        return power > 2 ? StartStep::Ignore : StartStep::PowerHint;
    }
    return introductionPending ? StartStep::Introduce : StartStep::Start;
}

int pendingIntroduction(const std::vector<FoodMenu>& records, int gameMode) {
    for (size_t i = 0; i < records.size(); ++i) {
        // Every mode other than 1 counts as the normal family.
        bool family = (gameMode == 1) == isEventDish(records[i].id);
        if (family && records[i].state == 1) return int(i);
    }
    return -1;
}

int powerAfterStart(int power, bool infinitePower) {
    // There is no floor at 0 here; the caller must have checked the power first, as startStep()
    // does.
    return infinitePower ? power : power - 3;
}

bool ratingHintDrawn(int levelMax, int32_t random) {
    if (levelMax < 5) return false;
    // The mask clears the sign bit, so the quotient lies in [0, 1) and r in 0..49. Values up to
    // 42949672 give r = 0, about one in fifty.
    int r = int(double(uint32_t(random) & 0x7fffffffu) / 2147483648.0 * 50);
    return r == 0;
}

namespace {

void offer(std::vector<RemindModel>& out, PropStore& save, int kind, std::string image, float scale, int id) {
    // The flag is stored per notice id, so each id built below must identify exactly the event
    // being announced.
    if (save.getProp(SaveKeys::numbered(SaveKeys::kNoticeSeen, id)) != 0) return;
    out.push_back(RemindModel{kind, std::move(image), scale, id, false, true});
}

} // namespace

std::vector<RemindModel> buildNotices(const NoticeInputs& in, PropStore& save, const ContentTables& t) {
    std::vector<RemindModel> out;
    if (in.achievements)
        for (const Achievement& a : *in.achievements)
            if (a.state == 1) offer(out, save, 1200000, "tsxx_cj_logo.png", 1.0f, 1200000 + a.id + a.tier);
    if (in.upgrades) {
        const auto& groups = *in.upgrades;
        auto due = [&](const UpgradeKitchen& u) {
            // This is an equality test: an upgrade is due only while the open level is exactly the
            // required one, not after it has passed.
            return u.requiredLevel == (u.id == 5006 ? in.hdLevelMax : in.levelMax);
        };
        if (!groups.empty())
            for (const UpgradeKitchen& u : groups[0])
                if (due(u))
                    offer(out, save, 1300000, formatNumber("cfsj_logo_%d.png", u.id), 0.52f,
                          1300000 + u.id + u.level + 1);
        if (groups.size() > 2)
            for (const UpgradeKitchen& u : groups[2])
                if (due(u))
                    offer(out, save, 1300000, formatNumber("cfsj_logo_%d.png", u.id + u.level + 1), 0.75f,
                          1300000 + u.id + u.level + 1);
    }
    for (int id = ContentTables::kFirstIngredient;
         id < ContentTables::kFirstIngredient + ContentTables::kIngredients; ++id)
        if (t.ingredientUnlock(id) == in.stageCount)
            offer(out, save, 1400000, formatNumber("food_%d.png", id), 1.0f, 1400000 + id);
    if (in.upgrades && in.upgrades->size() > 1) {
        const auto& sales = (*in.upgrades)[1];
        // Two passes over the same group keep all notices of kind 1500000 ahead of those of kind
        // 1600000.
        for (const UpgradeKitchen& u : sales)
            if (u.family == 1 && u.state == 1 && u.requiredLevel == in.level)
                offer(out, save, 1500000, formatNumber("finish2_%d.png", u.id), 0.75f, 1500000 + u.id);
        for (const UpgradeKitchen& u : sales)
            if (u.family == 2 && u.state == 1 && u.requiredLevel == in.level)
                offer(out, save, 1600000, formatNumber("cfsj_logo_%d.png", u.id), 0.75f, 1600000 + u.id);
    }
    for (const NewScreen& s : kNewScreens)
        if (in.levelMax == s.level + 1) offer(out, save, 1700000, s.image, 1.0f, 1700000 + s.id);
    return out;
}

} // namespace PreviewRules
