/*
 * Computes strip positions and page changes from plain numbers, without keeping state. Pages count
 * from 0, and there must be at least one.
 */
#include "framework/SwipePages.h"

#include <algorithm>

namespace SwipePages {

float pageOffset(int page, int pages) {
    return -kPageWidth * float(std::clamp(page, 0, pages - 1));
}

float stripXAfterMove(float stripX, float startX, float touchX, int pages) {
    // With three pages x stays between -1280 and 0; a touch from 300 to 200 moves it by -10.
    return std::clamp(stripX + (touchX - startX) / 10, pageOffset(pages - 1, pages), pageOffset(0, pages));
}

int pageAfterSwipe(int page, float startX, float endX, float threshold, int pages) {
    if (endX - startX > threshold && page > 0) return page - 1;
    if (startX - endX > threshold && page < pages - 1) return page + 1;
    return page;
}

float swipeThreshold(float visibleHeight) {
    return 0.025f * visibleHeight;
}

} // namespace SwipePages
