#pragma once
#include "data/Food.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include <functional>
#include <string>

// One station of the cooking line: an ingredient (a plain button), a drink or a snack (a two-state
// toggle), its stock of portions and the restock bar that runs while a phone order is on its way.
// The node itself sits at the origin of the kitchen layer; its pieces stand at the slot's point.
class FoodIngredients : public tk::Node {
public:
    enum Kind { KIND_FOOD = 0, KIND_DRINK = 1, KIND_SNACK = 2 };

    static tk::RefPtr<FoodIngredients> create(const Food& food, int kind, tk::ccMenuCallback callback);
    // The record's id, slot, level, price and restock price; the button carries the id as its tag.
    bool initSkin(const Food& food, int kind, tk::ccMenuCallback callback);

    // Stock: one portion used; n portions ordered (at once: they are here already); the label and the
    // station's look for the current stock.
    void minusCount();
    void addCount(int portions, bool atOnce);
    void updataLable(bool atOnce);
    // The restock bar, filling in the telephone level's time; the station is disabled meanwhile.
    void createClip();
    void updataClip(float dt);
    // The phone screen hides the stock label behind its own.
    void setFountHide(bool hide);

    // Drinks and snacks: the toggle's state (1 selected).
    bool isSelected() const;
    void setSelected(bool selected);
    // Where the button stands, in the kitchen layer.
    tk::Vec2 buttonPoint() const;
    tk::Node* getButton() const { return button; }

    // Called when a restock has arrived (the shift frees a phone line and may end the phone lesson).
    std::function<void(FoodIngredients*)> onRestocked;

    int id = 0;
    int slot = 0;
    int stationLevel = 0;
    float price = 0;
    int restockPrice = 0;
    int kind = KIND_FOOD;
    int stock = 9;
    bool enabled = true;
    int pendingRestock = 0;
    bool orderMark = false;
    std::string iconName;
    tk::MenuItem* button = nullptr;
    tk::MenuItemToggle* toggle = nullptr;
    tk::Menu* menu = nullptr;
    tk::Label* stockLabel = nullptr;
    tk::Sprite* clipBack = nullptr;
    tk::ProgressTimer* clipBar = nullptr;

    static constexpr uint8_t kEmptyOpacity = 150;
    static constexpr int kClipBackZ = 10, kClipBarZ = 11;
    // The restock bar's own step.
    static constexpr float kClipInterval = 0.02f;
    static constexpr const char* kClipKey = "updataClip";

private:
    void setButtonOpacity(uint8_t opacity);
    tk::Vec2 foot_;
};
