/*
 * Runs the ingredient tray: single slots that hold one food each, and helpers that work on the
 * list of slots. addToTray fills the first free slot, whose button appears a moment later;
 * pressing it empties the slot and then calls onTakenBack. The occupied flag, not the button,
 * decides whether a slot is full, as the two differ during the delay.
 */
#include "shift/BubbleFood.h"

#include "engine/action/Actions.h"
#include "framework/ActionUtil.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "shift/CookingRules.h"

std::function<bool()> BubbleFood::isGuideing;
std::function<void(BubbleFood*)> BubbleFood::onTakenBack;

tk::RefPtr<BubbleFood> BubbleFood::create(int index) {
    auto b = tk::makeRef<BubbleFood>();
    if (!b || !b->initWithIndex(index)) return nullptr;
    return b;
}

bool BubbleFood::initWithIndex(int indexArg) {
    if (!initWithSpriteFrameName("bubble.png")) init(); // a missing picture still makes a working slot
    index = indexArg;
    tk::Vec2 p = trayPoint(index);
    setPosition(Utils::setAbsolutePos(p.x, p.y));
    return true;
}

// The slot counts as full at once, so a second ingredient added within the 0.1 s goes to the next
// slot.
void BubbleFood::initFoodAndBtnDelay(int id) {
    occupied = true;
    foodId = id;
    tk::RefPtr<BubbleFood> self(this);
    runAction(tk::Sequence::create(tk::DelayTime::create(0.1f), tk::CallFunc::create([self] {
                                       // The slot may have been cleared during the delay, or
                                       // already have its button; either way no new one is made.
                                       if (!self->occupied || self->foodMenu) return;
                                       const auto& s = self->getContentSize();
                                       // The button is a child of the slot, so its callback holds
                                       // a plain pointer; a counted one would make the two keep
                                       // each other alive.
                                       auto m = Utils::getInstance()->addMenuFrame(
                                           "food_" + std::to_string(self->foodId) + ".png", "", "",
                                           [raw = self.get()](tk::Ref* sender) { raw->menuCallback(sender); },
                                           self->foodId, {s.width / 2, s.height / 2}, self.get(), 1,
                                           kFoodScale);
                                       self->foodMenu = m;
                                   })));
}

void BubbleFood::setMenuTag(int tag) {
    setTag(tag);
    if (foodMenu) foodMenu->setTag(tag);
}

void BubbleFood::clear() {
    occupied = false;
    foodId = 0;
    if (foodMenu) foodMenu->removeFromParent();
    foodMenu = nullptr;
}

// The slot is emptied before onTakenBack runs, so a handler that counts the tray already sees it
// as free.
void BubbleFood::menuCallback(tk::Ref*) {
    if (isGuideing && isGuideing()) return;
    if (!occupied) return;
    clear();
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    tk::RefPtr<BubbleFood> keep(this); // the handler may remove the tray and this slot with it
    if (onTakenBack) onTakenBack(this);
}

void BubbleFood::createTray(Tray& tray, tk::Node* parent) {
    // Makes a second call replace the tray instead of adding eight more slots to it.
    removeTray(tray);
    for (int i = 0; i < kTraySlots; ++i) {
        auto slot = create(i);
        if (parent) parent->addChild(slot, kZOrder);
        ActionUtil::getInstance()->bubbleAction(slot, 0.01f * float(i), 0);
        tray.push_back(slot);
    }
}

// Goes by slot order, so a slot emptied in the middle is refilled before later ones.
BubbleFood* BubbleFood::addToTray(Tray& tray, int id) {
    for (auto& n : tray) {
        auto* slot = dynamic_cast<BubbleFood*>(n.get());
        if (!slot || slot->occupied) continue;
        slot->stopAllActions(); // a pop-in still running would leave it half faded
        slot->setOpacity(255);
        ActionUtil::getInstance()->bubbleActionQuick(slot);
        // Has to follow stopAllActions, which would otherwise cancel the delayed button as well.
        slot->initFoodAndBtnDelay(id);
        return slot;
    }
    return nullptr;
}

// Empty slots are skipped, so a position in the result is not a slot index: with slots 0 and 2
// full, the second id belongs to slot 2. Equal ids are kept.
std::vector<int> BubbleFood::trayIds(const Tray& tray) {
    std::vector<int> ids;
    for (const auto& n : tray)
        if (auto* slot = dynamic_cast<BubbleFood*>(n.get()); slot && slot->occupied)
            ids.push_back(slot->foodId);
    return ids;
}

int BubbleFood::occupiedCount(const Tray& tray) {
    return int(trayIds(tray).size());
}

// Looks at slot 0 alone: after its food is taken back this is true even if later slots are full. A
// tray without slots counts as empty.
bool BubbleFood::firstSlotEmpty(const Tray& tray) {
    if (tray.empty()) return true;
    auto* first = dynamic_cast<BubbleFood*>(tray.front().get());
    return !first || !first->occupied;
}

void BubbleFood::fadeEmptySlots(const Tray& tray) {
    for (const auto& n : tray)
        if (auto* slot = dynamic_cast<BubbleFood*>(n.get()); slot && !slot->occupied) slot->setOpacity(0);
}

void BubbleFood::removeTray(Tray& tray) {
    for (auto& n : tray) n->removeFromParent();
    tray.clear();
}
