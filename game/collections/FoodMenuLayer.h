#pragma once
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "framework/ScreenTags.h"

class FoodMenuTableView;

// The catalogue of the 144 dishes over the map (tag 70004): title, progress "n/144", close, and the
// list. Opened from the side menu and, with a dish to introduce, from the level preview.
class FoodMenuLayer : public PopupLayer {
public:
    static constexpr int kTag = ScreenTags::kFoodMenu, kZ = 10;

    static tk::RefPtr<FoodMenuLayer> create() { return tk::makeRef<FoodMenuLayer>(); }
    // Adds a food menu to the map (or the running scene) introducing `dishId` (0 for none), unless one
    // is open there already.
    static FoodMenuLayer* open(int dishId);

    bool init() override;
    void initSkin();
    // Page is always 0; the list introduces `dishId` half a second after it is built.
    void mulitplexSkin(int page, int dishId);
    void menuCallback(tk::Ref* sender);
    void inAction() override;
    void outAction() override;
    // The progress text from the records ("%d/%d" of the leading unlocked dishes and 144).
    void updataProgress();

    FoodMenuTableView* list() const { return list_; }
    tk::Label* progress() const { return progress_; }

private:
    tk::RefPtr<tk::Layer> content_;
    tk::Sprite* background_ = nullptr;
    tk::Menu* close_ = nullptr;
    tk::Label* progress_ = nullptr;
    FoodMenuTableView* list_ = nullptr;
};
