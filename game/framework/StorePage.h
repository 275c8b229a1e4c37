#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "framework/StoreRules.h"
#include <map>

// One page of the store: its description picture and one box per exchange item with the item's
// picture, amount and a buy button that shows the cash price. A buy tap is taken only while `ready`;
// the next one waits kReadyDelay. The coin and power pages differ only in what a purchase does.
class StorePage : public tk::Layer {
public:
    static constexpr float kReadyDelay = 0.5f;
    static constexpr float kFirstBoxY = 785, kBoxStep = 133;

    using tk::Layer::init;
    bool init(int page);
    // A buy button's tap (the button's tag names the item).
    void menuCallback(tk::Ref* sender);
    // A page shown again has no buy pending: switching away dropped its timer.
    void onEnter() override;

    // The label that shows the price of the item's button; null for an unknown tag.
    tk::Label* priceLabel(int tag) const;
    int getPage() const { return page_; }

    bool ready = true;

protected:
    // Pays for the item when the player can; false when nothing changed.
    virtual bool buy(int price, const StoreItem& item) = 0;

private:
    void addBox(const StoreItem& item, int index);

    int page_ = 0;
    std::map<int, tk::Label*> prices_;
};
