#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "framework/PopupLayer.h"
#include "shift/PhoneRules.h"
#include <array>
#include <vector>

class FoodIngredients;
class GameScene;

// The phone order screen of a shift: every station of the line in a grid with its stock and restock
// price. The player marks stations, as many as the telephone has free lines, and orders them by
// normal delivery (refilled after the telephone's delivery time, the lines stay busy until then) or
// by express (the fee on top, refilled at once). Paid from the shift's earnings. Modal while shown;
// it also carries the phone lesson's steps in the screen.
class PhoneLayer : public PopupLayer {
public:
    static constexpr int kZOrder = 100;
    static constexpr int kCloseTag = 0, kNormalTag = 1, kExpressTag = 2;
    static constexpr int kCellListenerPriority = -2;
    // Where the lesson's pointer stands from the centre of the empty cell.
    static constexpr float kGuideOffsetX = 50, kGuideOffsetY = -50;

    static tk::RefPtr<PhoneLayer> create() { return tk::makeRef<PhoneLayer>(); }
    bool init() override;
    ~PhoneLayer() override;
    void onEnter() override;

    // The grid: a cell per slot, and for each station of the line its fill bar, copy, mark and price.
    void ingredientsSkin();
    // The buttons by tag: 0 close, 1 normal delivery, 2 express.
    void menuCallback(tk::Ref* sender);
    // A touch on the cells marks or unmarks the first cell it lands in; false when it hits none.
    bool onTouchBegan(tk::Touch* touch, tk::Event* event) override;
    // The lesson's pick: marks the cell under the lesson's pointer.
    void guideFunc1();
    // Pays for the stations with `orderMark` and starts their deliveries; false changes nothing.
    bool buy(bool express, int sum);

    // Marks or unmarks the cell holding `point` (content-layer space); false when no cell holds it.
    bool markAt(tk::Vec2 point);
    // The stations whose marks are shown, and the sum of their restock prices.
    std::vector<FoodIngredients*> markedStations() const;
    int markedCount() const;
    // The station shown in `slot`, if the line has one there.
    static FoodIngredients* stationForSlot(int slot);

    tk::Layer* content() const { return content_; }
    bool isClosing() const { return closing_; }

    int expressFee = kExpressFee;
    std::array<tk::Vec2, kPhoneCells> cells{};
    std::vector<tk::Sprite*> checkMarks;
    std::vector<tk::Sprite*> cellAreas;
    tk::Label* lineLabel = nullptr;
    tk::RefPtr<tk::EventListenerTouchOneByOne> cellListener;
    // The cell the lesson points at (-1 without a lesson in this screen).
    int guideCell = -1;

private:
    void addCellListener();
    void updateLine(float dt);
    void inCallback() override;
    void order(bool express);
    // Stops refreshing, drops the cell listener and slides out; the screen removes itself.
    void close();
    void releaseMarks();
    void hideMark(tk::Sprite* mark);
    GameScene* shift() const;
    tk::Layer* content_ = nullptr;
    std::vector<tk::Node*> buttons_;
    bool entered_ = false;
    bool closing_ = false;
};
