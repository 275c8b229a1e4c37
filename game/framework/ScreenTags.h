#pragma once

// The tags the screens find each other by, in one place. A screen is added to its parent under its
// tag; returnLayer holds the tag of the map popup that is open, kMap when nothing covers the map.
namespace ScreenTags {

// The two scenes' main layers, children of the running scene.
inline constexpr int kMapLayer = 102, kShiftLayer = 103;

// The map's popups (returnLayer names them while they are open) and their overlays.
inline constexpr int kMap = 70000;
inline constexpr int kKitchenUpgrade = 70001, kPreview = 70002, kFoodUpgrade = 70003, kFoodMenu = 70004,
                     kAchievements = 70005, kSignIn = 70006, kCapsuleMachine = 70007, kCapsuleBook = 70008,
                     kEncyclopedia = 70009, kEvent = 70010, kHint = 70011, kSettings = 70012;

// Screens over either scene.
inline constexpr int kPause = 2001, kRoulette = 2003, kRouletteWin = 2004, kStore = 2006, kTutorial = 2007;

} // namespace ScreenTags
