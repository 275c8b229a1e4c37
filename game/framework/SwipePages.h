#pragma once

// Paging by swipe, as the event list and the sign-in calendar turn their strips of pages 640 wide.
namespace SwipePages {

inline constexpr float kPageWidth = 640;

// Strip x of a page: 0, then one page width further left per page.
float pageOffset(int page, int pages);
// One move event: the strip follows the drag by a tenth of the distance from the touch start, never
// past the first or the last page.
float stripXAfterMove(float stripX, float startX, float touchX, int pages);
// The page a touch that went from startX to endX leaves on: one back or forward when it travelled
// further than the threshold, never past either end.
int pageAfterSwipe(int page, float startX, float endX, float threshold, int pages);
// The threshold itself: a fortieth of the visible height.
float swipeThreshold(float visibleHeight);

} // namespace SwipePages
