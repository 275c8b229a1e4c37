#pragma once
#include "engine/scene/Layer.h"
#include "framework/MilestoneRewards.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include <functional>

// The milestone reward panel the level map shows after certain levels. On entering it chooses the
// pair for levelMax. Markers 101-106 show a modal panel whose button pays and marks the pair
// collected ("AMM_%d_%d" = "1") in one step, so a panel left by the back key is shown again and a
// paid one never returns; 201-205 fly a feature icon to its map button and are marked on arrival. With
// nothing to give it leaves at once. Leaving opens the sign-in screen when one is due and its red point is
// set.
class RewardLabel : public PopupLayer {
public:
    static constexpr int kSignInTag = ScreenTags::kSignIn, kSignInZ = 10;
    static constexpr float kFeatureFlight = 0.5f;

    static tk::RefPtr<RewardLabel> create() { return tk::makeRef<RewardLabel>(); }

    // Whether today's sign-in is due; the sign-in screen provides it. Unset: never due.
    static void setSignInDue(std::function<bool()> due);
    // Where a feature marker's icon flies (its button on the map, in world space). Unset: the
    // visible top-right corner.
    static void setFeatureTarget(std::function<tk::Vec2(int marker)> target);
    // "level_mf.png", "level_scsj.png", "level_bk.png", "level_nd.png", "level_cj.png".
    static const char* featureIcon(int marker);

    bool init() override;
    void onEnter() override;

    // Slides the panel in from one screen height above.
    void inAction() override;
    // Pays the reward, saves, leaves.
    void collect();
    // The sign-in rule, then removal.
    void leave();

    int coins = 0, cash = 0, power = 0, powerMaxRaise = 0;
    int picture = -1;
    std::optional<Milestone> chosen;
    tk::Layer* mLayer = nullptr;

private:
    void showPanel();
    void markCollected();
    void flyFeature();
};
