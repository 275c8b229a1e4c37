#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

// The milestone rewards the level map offers after certain levels: the (marker, level) table,
// the choice of the pair for a levelMax, and the reward each marker gives.
struct Milestone {
    int marker = 0;
    int level = 0;
};

struct MilestoneReward {
    int coins = 0, cash = 0, power = 0, powerMaxRaise = 0;
    int picture = -1; // "xyzp_indx_%d.png"; -1 for the feature markers 201-205
};

extern const std::array<Milestone, 50> kMilestones;

// "AMM_%d_%d" of (marker, level): "1" once collected.
std::string milestoneKey(const Milestone& m);
// The first pair whose level + 1 is levelMax and that is not collected; none otherwise.
std::optional<Milestone> chooseMilestone(int levelMax,
                                         const std::function<bool(const Milestone&)>& collected);
// Markers 101-106 give currencies; `randomPower` (2-5) is the draw of marker 103.
MilestoneReward milestoneReward(int marker, int levelMax, int randomPower);
// Markers 201-205 unlock a map feature instead of a reward.
bool isFeatureMarker(int marker);
