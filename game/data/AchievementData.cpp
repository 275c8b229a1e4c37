/*
 * Keeps the achievement records in memory and mirrors their progress and state to the save.
 * aoAchievementInit must run first, since achievementCount only updates records that exist. Each
 * count either goes to the save at once or, while progress is held, leaves its tag in heldTags_
 * for writeProgress. A record in state 1 is what makes achievementRedPoint true.
 */
#include "data/AchievementData.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "data/SavePropStore.h"
#include "data/SaveRanges.h"
#include "data/TextTemplate.h"
#include "framework/ReadJson.h"
#include <algorithm>
#include <climits>

namespace {
std::string key(const char* prefix, int tag) {
    return prefix + std::to_string(tag);
}
constexpr int kTiers = 6;
} // namespace

AchievementData* AchievementData::getInstance() {
    static AchievementData data;
    return &data;
}

// Asked for at each use, so a store set later takes effect from the next read or write.
PropStore& AchievementData::save() {
    return save_ ? *save_ : SavePropStore::getInstance();
}

void AchievementData::aoAchievementInit() {
    const ContentTables& t = ContentTables::get();
    // Records are read anew from the save, so held progress has to be written before this runs or
    // it is lost.
    records_.clear();
    achievementStars_ = 0;
    auto text = [this](const std::string& k) {
        return text_ ? text_(k) : ReadJson::getInstance()->getStringByKey(k);
    };
    for (const ContentTables::AchievementRow& row : t.achievements) {
        Achievement a;
        a.id = row.tag;
        // The clamp keeps a bad saved tier from indexing outside the table's rows.
        a.tier = std::clamp(save().getProp(key(SaveKeys::kAchievementTier, row.tag)), 0, kTiers);
        a.name = text(key("cj_cj_", row.tag));
        a.progress = SaveRanges::progress(save().getProp(key(SaveKeys::kAchievementProgress, row.tag)));
        // The tier counts what is collected, so it is also the index of the next one: tier 2 uses
        // thresholds[2], the third goal. At tier 6 nothing is left and threshold and rewards stay
        // 0.
        if (a.tier < kTiers) {
            size_t i = size_t(a.tier);
            a.threshold = row.thresholds[i];
            a.rewardCash = row.cash[i];
            a.rewardMoney = row.coins[i];
            a.description = fillTemplate(text(key("cj_cj_tj_", row.tag)), {a.threshold});
        }
        a.state = SaveRanges::threeWay(save().getProp(key(SaveKeys::kAchievementState, row.tag)));
        a.icon = row.icon;
        // Catches progress that already meets the goal while the saved state is still 0, for
        // instance after the table's threshold was lowered.
        if (a.tier < kTiers && a.progress >= a.threshold && a.state == 0) {
            a.state = 1;
            save().setProp(key(SaveKeys::kAchievementState, row.tag), "1");
        }
        achievementStars_ += a.tier;
        records_.push_back(std::move(a));
    }
    GameData::getInstance()->achievementStars = achievementStars_;
}

void AchievementData::achievementCount(int tag, int value) {
    const ContentTables& t = ContentTables::get();
    auto row = std::find_if(t.achievements.begin(), t.achievements.end(),
                            [tag](const ContentTables::AchievementRow& r) { return r.tag == tag; });
    if (row == t.achievements.end()) return;
    for (Achievement& a : records_) {
        if (a.id != tag || a.tier > kTiers - 1) continue;
        if (row->replace) {
            a.progress = value;
        } else {
            // a lifetime sum can outgrow 32 bits (coins earned); it stays at the largest value instead
            long long sum = static_cast<long long>(a.progress) + value;
            a.progress = int(std::clamp<long long>(sum, INT_MIN, INT_MAX));
        }
        // A tag is listed once however often it counts; writeProgress later saves the value the
        // record has by then.
        if (hold_) {
            if (std::find(heldTags_.begin(), heldTags_.end(), tag) == heldTags_.end())
                heldTags_.push_back(tag);
        } else {
            save().setProp(key(SaveKeys::kAchievementProgress, tag), std::to_string(a.progress));
        }
        // The record becomes ready even while held, so the red point shows at once; the saved
        // state follows in writeProgress. Progress keeps counting past the threshold.
        if (a.progress >= a.threshold) {
            if (a.state != 1 && !hold_) save().setProp(key(SaveKeys::kAchievementState, tag), "1");
            a.state = 1;
            break;
        }
    }
}

void AchievementData::holdProgress(bool hold) {
    // Starting a hold writes nothing; only releasing it flushes the tags gathered so far.
    if (!hold) writeProgress();
    hold_ = hold;
}

void AchievementData::writeProgress() {
    for (int tag : heldTags_)
        for (const Achievement& a : records_) {
            if (a.id != tag) continue;
            save().setProp(key(SaveKeys::kAchievementProgress, tag), std::to_string(a.progress));
            // Only the ready state is written; a record still counting leaves the saved state
            // alone.
            if (a.state == 1) save().setProp(key(SaveKeys::kAchievementState, tag), "1");
        }
    heldTags_.clear();
}

bool AchievementData::achievementRedPoint() const {
    return std::any_of(records_.begin(), records_.end(), [](const Achievement& a) { return a.state == 1; });
}
