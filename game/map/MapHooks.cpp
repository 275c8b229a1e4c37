/*
 * Holds the hook functions the level map calls; calling an empty std::function throws, so test an
 * entry first.
 */
#include "map/MapHooks.h"

std::function<bool()> MapHooks::signInCheck;
std::function<bool()> MapHooks::signInShown;
std::function<tk::RefPtr<tk::Node>()> MapHooks::notices;
std::function<void()> MapHooks::foodMenuInit;

void MapHooks::reset() {
    signInCheck = nullptr;
    signInShown = nullptr;
    notices = nullptr;
    foodMenuInit = nullptr;
}
