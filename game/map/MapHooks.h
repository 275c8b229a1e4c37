#pragma once
#include "engine/scene/Node.h"
#include <functional>

// What the level map asks of screens that are not part of it and are not reached by a popup tag
// (those go through ScreenRegistry::add): the daily sign-in's checks, the notice list and
// the food menu's records. Each screen sets its entry when it exists; an empty entry answers
// "nothing to do".
struct MapHooks {
    // SignInLayer::siginRedPoint: the daily rollover; its answer becomes GameData::signInDot.
    static std::function<bool()> signInCheck;
    // SignInLayer::showSingin: the map offers the sign-in button.
    static std::function<bool()> signInShown;
    // RemindInformation::initRemindVec and its layer: null when there is no notice to show.
    static std::function<tk::RefPtr<tk::Node>()> notices;
    // FoodMenuTableView::initAoFoodMenu.
    static std::function<void()> foodMenuInit;

    // Every entry empty again (tests, starting over).
    static void reset();
};
