/*
 * Holds the milestone table and works out what an entry is worth. chooseMilestone finds the
 * uncollected entry for a levelMax; its marker can then go to milestoneReward for amounts and a
 * picture, or to isFeatureMarker. Nothing here records a collection; the caller's predicate
 * answers that.
 */
#include "framework/MilestoneRewards.h"
#include "data/SaveKeys.h"

// Levels rise without repeats, so at most one entry matches a given levelMax.
const std::array<Milestone, 50> kMilestones = {{
    {103, 2},   {201, 3},   {103, 4},   {202, 5},   {103, 6},   {101, 8},   {203, 9},   {103, 11},
    {204, 14},  {205, 15},  {104, 17},  {105, 20},  {101, 22},  {103, 24},  {102, 27},  {101, 28},
    {106, 30},  {101, 32},  {103, 34},  {102, 35},  {101, 40},  {103, 42},  {101, 44},  {102, 48},
    {105, 50},  {104, 52},  {104, 57},  {106, 60},  {101, 63},  {101, 68},  {102, 73},  {101, 78},
    {103, 82},  {101, 88},  {102, 93},  {101, 99},  {102, 105}, {101, 111}, {103, 119}, {101, 126},
    {101, 131}, {102, 138}, {102, 143}, {101, 148}, {103, 152}, {102, 157}, {101, 164}, {102, 171},
    {101, 178}, {103, 186},
}};

std::string milestoneKey(const Milestone& m) {
    return SaveKeys::numbered(SaveKeys::kMilestone, m.marker, m.level);
}

std::optional<Milestone> chooseMilestone(int levelMax,
                                         const std::function<bool(const Milestone&)>& collected) {
    for (const Milestone& m : kMilestones)
        if (m.level + 1 == levelMax && !collected(m)) return m;
    return std::nullopt;
}

MilestoneReward milestoneReward(int marker, int levelMax, int randomPower) {
    MilestoneReward r;
    switch (marker) {
    case 101:
        // The integer division comes first, so coins grow in steps of ten levels: levelMax 57
        // gives 5 * 30 + 300 = 450, and picture 4 starts at levelMax 240 with 1020.
        r.coins = (levelMax / 10) * 30 + 300;
        r.picture = r.coins < 999 ? 3 : 4;
        break;
    case 102:
        // levelMax 61 gives 60 / 30 + 1 = 3 cash and picture 6; 60 still gives 2 and picture 5.
        r.cash = (levelMax - 1) / 30 + 1;
        r.picture = levelMax - 1 < 60 ? 5 : 6;
        break;
    case 103:
        r.power = randomPower;
        r.picture = 1;
        break;
    case 104:
        r.powerMaxRaise = 1;
        r.picture = 0;
        break;
    case 105:
        r.coins = 1000, r.cash = 2, r.power = 2;
        r.picture = 8;
        break;
    case 106:
        r.coins = 2500, r.cash = 10, r.power = 5;
        r.picture = 9;
        break;
    default:
        break;
    }
    return r;
}

bool isFeatureMarker(int marker) {
    return marker >= 201 && marker <= 205;
}
