#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"
#include "framework/SwipePages.h"
#include <array>
#include <string>

// Layout and paging of the event list, in the strip's own coordinates.
namespace HallowmasRules {

inline constexpr int kLevels = 30, kPerPage = 15, kColumns = 5, kPages = 2;
inline constexpr float kPageWidth = SwipePages::kPageWidth;
// Strip x of a page: 0, then one screen width further left per page.
float pageOffset(int page);
// Page of event level n (1..30).
int pageOf(int level);
// Centres of event level n's button and of its number label.
tk::Vec2 buttonCentre(int level);
tk::Vec2 labelCentre(int level);
// One move event: the strip follows the drag by a tenth of the distance from the touch start, never
// past the first or the last page.
float stripXAfterMove(float stripX, float startX, float touchX);
// The page a touch that went from startX to endX leaves on: one back or forward when it travelled
// further than the threshold, never past either end.
int pageAfterSwipe(int page, float startX, float endX, float threshold);
// The threshold itself: a fortieth of the visible height.
float swipeThreshold(float visibleHeight);
// Badge image and number font for a star sum d (0..9) of an open level; a level above the highest
// open one shows the locked badge and no number.
std::string badgeImage(bool open, int starSum);
const char* labelFont(int starSum);

} // namespace HallowmasRules

// The Halloween event list over the map (tag 70010, z 10): 30 event levels on two pages of a strip
// that is swiped sideways. Tapping an open level opens its preview in event mode and closes the list.
class HallowmasLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kEvent, kZ = 10;
    static constexpr int kCloseTag = 0;
    static constexpr int kSwipePriority = -2;
    static constexpr float kSnapTime = 0.08f;

    static tk::RefPtr<HallowmasLayer> create();
    bool init() override;

    // Close (tag 0) or an event level (tag = level number).
    void menuCallback(tk::Ref* sender);
    void inAction() override;
    void outAction() override;
    // The swipe listener; it runs before the buttons and never claims a touch for itself.
    bool onTouchBegan(tk::Touch* touch, tk::Event* event) override;
    void onTouchMoved(tk::Touch* touch, tk::Event* event) override;
    void onTouchEnded(tk::Touch* touch, tk::Event* event) override;

    // For the screens around it and for tests.
    int page() const { return page_; }
    float threshold() const { return threshold_; }
    tk::Node* strip() const { return strip_; }
    tk::Node* content() const { return content_; }
    tk::Menu* levelButton(int level) const;
    tk::Sprite* pageDot(int page, bool on) const;

private:
    void inCallback() override;
    void outCallback() override;
    void showPage(int page);
    void openLevel(int level);

    float threshold_ = 0;
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* strip_ = nullptr;
    tk::Menu* close_ = nullptr;
    std::array<tk::Menu*, HallowmasRules::kLevels> buttons_{};
    // Per page: the "on" dot and the "off" dot.
    std::array<std::array<tk::Sprite*, 2>, HallowmasRules::kPages> dots_{};
    float startX_ = 0;
    int page_ = 0;
    // The last touch travelled far enough to count as a swipe: the button under it does not fire.
    bool swiped_ = false;
};
