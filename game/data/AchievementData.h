#pragma once
#include "data/Achievement.h"
#include "data/ContentTables.h"
#include "data/PropStore.h"
#include "data/TextLookup.h"
#include <vector>

// The 21 achievements: every Part reports progress through achievementCount(tag, value).
class AchievementData {
public:
    static AchievementData* getInstance();
    // Where progress is saved and names come from; the save file and the language file unless set.
    void setStore(PropStore* save) { save_ = save; }
    void setText(TextLookup text) { text_ = std::move(text); }

    // Rebuilds the records from the table and the save; the collected tiers go to GameData's
    // achievementStars. A record whose progress reached its threshold is marked ready and saved.
    void aoAchievementInit();
    // Adds value (or, for the tags that hold a count, replaces the progress), saves it and marks the
    // achievement ready at its threshold. Achievements with all six tiers collected no longer count.
    void achievementCount(int tag, int value);
    bool achievementRedPoint() const;
    // While held (through a shift, which counts hundreds of events), progress stays in the records
    // and reaches the save with writeProgress, at the game's checkpoints; releasing writes it too.
    void holdProgress(bool hold);
    void writeProgress();
    static bool cmp(int a, int b) { return b < a; }

    const std::vector<Achievement>& records() const { return records_; }
    int achievementStars() const { return achievementStars_; }

private:
    PropStore& save();
    std::vector<Achievement> records_;
    int achievementStars_ = 0;
    PropStore* save_ = nullptr;
    TextLookup text_;
    bool hold_ = false;
    std::vector<int> heldTags_;
};
