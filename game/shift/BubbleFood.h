#pragma once
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include <functional>
#include <vector>

// One slot of the eight-slot tray: the "bubble.png" picture and, once an ingredient is put in, that
// ingredient as a button that takes it back out (the portion is lost). The tray helpers work on the
// shift's list of slots, in slot order.
class BubbleFood : public tk::Sprite {
public:
    using Tray = std::vector<tk::RefPtr<tk::Node>>;

    static tk::RefPtr<BubbleFood> create(int index);
    bool initWithIndex(int index);

    // Puts the ingredient in: occupied at once, its button shows 0.1 s later.
    void initFoodAndBtnDelay(int foodId);
    void setMenuTag(int tag);
    // The ingredient's button: takes it back unless a lesson waits.
    void menuCallback(tk::Ref* sender);
    void clear();

    bool occupied = false;
    int foodId = 0;
    int index = 0;
    tk::Menu* foodMenu = nullptr;

    // Asked before taking an ingredient back; a waiting lesson keeps the tray as it is.
    static std::function<bool()> isGuideing;
    // After a take-back (the shift removes the tray when every slot is empty).
    static std::function<void(BubbleFood*)> onTakenBack;

    static constexpr int kZOrder = 29;
    static constexpr float kFoodScale = 0.77f;

    // The tray: eight empty slots popping in one after another, added to `parent`.
    static void createTray(Tray& tray, tk::Node* parent);
    // The first empty slot takes the ingredient; null when all eight are full.
    static BubbleFood* addToTray(Tray& tray, int foodId);
    static std::vector<int> trayIds(const Tray& tray);
    static int occupiedCount(const Tray& tray);
    static bool firstSlotEmpty(const Tray& tray);
    // Every empty slot turns transparent.
    static void fadeEmptySlots(const Tray& tray);
    // Every slot leaves its parent and the list is emptied.
    static void removeTray(Tray& tray);
};
