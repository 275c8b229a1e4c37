/*
 * Builds the phone order screen, turns touches on its grid into marks and turns marks into paid
 * deliveries. checkMarks and cellAreas grow together, so one index means the same cell in both,
 * and a mark's tag holds the slot that leads back to the station. Marking a cell takes a telephone
 * line in GameData at once, before anything is ordered. Closing and express orders give the marked
 * lines back, while a normal order leaves them taken. A button press runs through menuCallback,
 * order and buy to close, which slides the screen out and removes it.
 */
#include "shift/PhoneLayer.h"

#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "framework/ActionUtil.h"
#include "framework/ImageControl.h"
#include "framework/NewGuideLayer.h"
#include "framework/NumberFormat.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "shift/CookingLine.h"
#include "shift/FoodIngredients.h"
#include "shift/GameScene.h"

#include <string>

namespace {

constexpr int kSheet = 18;
constexpr const char* kClick = "lz/particle_dianjishicai3.plist";
constexpr const char* kLineKey = "updateLine";
// The label is polled ten times a second, so code that changes phoneUsed or phoneMax need not
// refresh it.
constexpr float kLineInterval = 0.1f;
// The free lines between the title and the grid (lower, they lay across two cells of the top row).
constexpr float kLineLabelY = 945;

// Design points of the cells, slot 1 first.
constexpr std::array<tk::Vec2, kPhoneCells> kCellPoints{{
    {66, 828},
    {167.6f, 828},
    {66, 672},
    {167.6f, 672},
    {66, 516},
    {167.6f, 516},
    {269.2f, 669},
    {370.8f, 669},
    {269.2f, 513},
    {370.8f, 513},
    {269.2f, 825},
    {370.8f, 825},
    {472.4f, 669},
    {472.4f, 513},
    {472.4f, 825},
    {574, 825},
    {574, 669},
    {574, 513},
}};

// Visits foods, then drinks, then snacks, and skips entries that are not FoodIngredients. The
// order matters: stationForSlot and the lesson both settle on the first station that fits.
template <class F> void forEachStation(F&& f) {
    for (const auto* list : {&GameScene::gFoodVec, &GameScene::gDrinkVec, &GameScene::gSnackVec})
        for (const auto& n : *list)
            if (auto* s = dynamic_cast<FoodIngredients*>(n.get())) f(s);
}

// Opacity is the mark's only state: 0 is unmarked, anything above is marked. An effect that faded
// a mark to 0 would therefore also unmark it.
bool shown(const tk::Sprite* mark) {
    return mark && mark->getOpacity() > 0;
}

} // namespace

bool PhoneLayer::init() {
    if (!PopupLayer::init()) return false;
    ImageControl::initImageResourse(kSheet);
    // In the lesson the cells have no listener of their own: a touch through the lesson's hole picks.
    swallowListener()->onTouchBegan = [this](tk::Touch*, tk::Event*) {
        if (guideCell >= 0 && NewGuideLayer::state == GUIDE_PHONE_PICK && getChildByTag(NewGuideLayer::kTag))
            guideFunc1();
        // The touch is claimed whether or not it picked a cell, which keeps it from the layers
        // below.
        return true;
    };

    auto* u = Utils::getInstance();
    auto* gd = GameData::getInstance();
    auto layer = tk::Layer::create();
    // Everything that slides hangs under this layer; the lesson's overlay is added to the screen
    // itself instead.
    content_ = layer;
    addChild(layer, 1);
    u->addSpriteFrame("dh_bg.png", Utils::setAbsolutePos(320, 729), content_, 0);
    u->addSpriteFrame(formatNumber("dh_scgy_%d.png", gd->language), Utils::setAbsolutePos(320, 1019),
                      content_, 1);
    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    auto closeMenu = u->addMenuFrame("public_ui_close.png", "", "", callback, kCloseTag,
                                     Utils::setAbsolutePos(594, 1017), content_, 2);

    auto normalMenu = u->addMenuFrame("dh_pt_an.png", "", "", callback, kNormalTag,
                                      Utils::setAbsolutePos(468, 332), content_, 2);
    auto expressMenu = u->addMenuFrame("dh_js_an.png", "", "", callback, kExpressTag,
                                       Utils::setAbsolutePos(172, 332), content_, 2);
    // Each menu is looked up by its own tag, so this relies on the item inside carrying the same
    // tag as its menu. The collected items are animated once the screen has slid in.
    for (const auto& menu : {closeMenu, normalMenu, expressMenu})
        if (auto* item = menu->getChildByTag(menu->getTag())) buttons_.push_back(item);
    // Captions become children of the button's normal picture, so they move and scale with it. A
    // null result just leaves the captions out.
    auto face = [](tk::Menu* menu) -> tk::Node* {
        auto* item = dynamic_cast<tk::MenuItemSprite*>(menu->getChildByTag(menu->getTag()));
        return item ? item->getNormalImage() : nullptr;
    };
    if (tk::Node* n = face(normalMenu)) {
        // Captions are placed as shares of the picture's size: on a picture 200 high, 0.79 puts
        // the upper line at 158 and 0.39 the lower one at 78.
        const tk::Size& s = n->getContentSize();
        u->addSpriteFrame(formatNumber("dh_dd_%d.png", gd->language), {s.width * 0.5f, s.height * 0.79f}, n,
                          1);
        u->addSpriteFrame(formatNumber("dh_mf_%d.png", gd->language), {s.width * 0.5f, s.height * 0.39f}, n,
                          1);
    }
    if (tk::Node* n = face(expressMenu)) {
        const tk::Size& s = n->getContentSize();
        u->addSpriteFrame(formatNumber("dh_js_%d.png", gd->language), {s.width * 0.5f, s.height * 0.79f}, n,
                          1);
        u->addSpriteFrame("dh_ui_coin_d.png", {s.width * 0.34f, s.height * 0.39f}, n, 1);
        u->addBMFont("bmFont/dh_js_num.fnt", formatNumber("%d", expressFee), n, 1, tk::TextHAlignment::CENTER,
                     {s.width * 0.58f, s.height * 0.39f});
    }

    // Must run before the guideCell test below, because building the grid decides whether the
    // lesson's pick starts in this screen.
    ingredientsSkin();

    auto label =
        u->addBMFont("bmFont/dh_num.fnt", formatNumber("%d/%d", int(gd->phoneUsed), int(gd->phoneMax)),
                     content_, 4, tk::TextHAlignment::CENTER, Utils::setAbsolutePos(320, kLineLabelY));
    lineLabel = label;
    schedule([this](float dt) { updateLine(dt); }, kLineInterval, kLineKey);

    // The cells before the buttons; not in the lesson's pick, where the lesson's masks must hold.
    if (guideCell < 0) {
        addCellListener();
        // The phone lesson brought the player here but has no empty cell to point at: it ends, or the
        // shift would stay held with no step to finish it.
        if (GameScene::gIsGuideing) GameScene::gIsGuideing = false;
    }
    return true;
}

// The guard makes a repeated call harmless. It is called from init without a lesson pick, or from
// guideFunc1 once a refused pick has ended the lesson.
void PhoneLayer::addCellListener() {
    if (cellListener) return;
    cellListener = tk::EventListenerTouchOneByOne::create();
    // A touch that hits a cell stops here; one that misses returns false and travels on to the
    // buttons.
    cellListener->setSwallowTouches(true);
    cellListener->onTouchBegan = [this](tk::Touch* t, tk::Event* e) { return onTouchBegan(t, e); };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        cellListener, kCellListenerPriority);
}

PhoneLayer::~PhoneLayer() {
    // A fixed-priority listener outlives the node unless it is taken away.
    if (cellListener)
        tk::Director::getInstance()->getEventDispatcher()->removeEventListener(cellListener.get());
}

// Works in three passes: a background for all 18 cells, then the pictures of each station, then a
// lock on the cells no station claimed.
void PhoneLayer::ingredientsSkin() {
    auto* u = Utils::getInstance();
    for (size_t i = 0; i < kCellPoints.size(); ++i) {
        cells[i] = Utils::setAbsolutePos(kCellPoints[i].x, kCellPoints[i].y);
        u->addSpriteFrame("gez_bg.png", cells[i], content_, 0);
    }
    std::array<bool, kPhoneCells> held{};
    forEachStation([&](FoodIngredients* s) {
        // Slots count from 1 and the arrays from 0, so slot 18 uses index 17. A slot outside 1 to
        // 18 would index past the arrays and gets no cell.
        if (s->slot < 1 || s->slot > kPhoneCells) return;
        const size_t i = static_cast<size_t>(s->slot - 1);
        held[i] = true;
        // p is already converted by setAbsolutePos, while d is still a design point; offsets added
        // to d are converted along with it.
        const tk::Vec2 p = cells[i];
        const tk::Vec2 d = kCellPoints[i];

        auto fill = tk::Sprite::createWithSpriteFrameName("gezi1.png");
        // A missing frame falls back to an empty sprite, so the bar exists and the calls below
        // stay valid.
        auto bar = tk::ProgressTimer::create(fill ? fill : tk::Sprite::create());
        bar->setType(tk::ProgressTimer::Type::BAR);
        // With the midpoint at the bottom edge and change along y only, the bar rises from the
        // bottom up.
        bar->setMidpoint({0.5f, 0});
        bar->setBarChangeRate({0, 1});
        // The bar shows what is used up, not what is left: a stock of 3 fills it to about 67
        // percent.
        bar->setPercentage(phoneFillPercent(s->stock));
        bar->setPosition(p);
        content_->addChild(bar, 1);

        // The station's own picture, without its tap or its stock.
        Food f;
        f.id = s->id;
        f.slot = s->slot;
        f.level = s->stationLevel;
        f.price = s->price;
        f.restock = s->restockPrice;
        f.image = "food_" + std::to_string(s->id) + ".png";
        auto copy = FoodIngredients::create(f, s->kind, nullptr);
        if (copy) {
            copy->setFountHide(true);
            // The copy is only a picture; the tap on the cell is handled by markAt.
            if (copy->menu) copy->menu->setEnabled(false);
            float scale = s->kind == FoodIngredients::KIND_DRINK ? 0.9f : 1.0f;
            copy->setScale(scale);
            // Shifts the copy so that its button point lands on the cell's centre. With p.x 100,
            // b.x 50 and scale 0.9 the copy goes to 55, and 55 + 45 is 100 again.
            tk::Vec2 b = copy->buttonPoint();
            copy->setPosition(p.x - b.x * scale, p.y - b.y * scale);
            content_->addChild(copy, 3);
        }

        auto mark = u->addSpriteFrame("public_dg.png", {}, content_, 5);
        // Anchored at its left edge and moved left by half its width, the mark looks centred but
        // scales from the left.
        mark->setAnchorPoint({0, 0.5f});
        mark->setPosition(p.x - mark->getContentSize().width / 2, p.y);
        mark->setOpacity(0);
        // The tag is the way back from a mark to its station, through stationForSlot.
        mark->setTag(s->slot);
        checkMarks.push_back(mark);

        auto area = u->addSpriteFrame("gezi1.png", p, content_, 1);
        // Never drawn; it serves only as the rectangle markAt tests touches against. It is pushed
        // in the same step as the mark so that the indexes agree.
        area->setVisible(false);
        cellAreas.push_back(area);

        u->addSpriteFrame("dh_ui_coin.png", Utils::setAbsolutePos(d.x - 18, d.y - 55), content_, 4);
        u->addBMFont("bmFont/phone_num3.fnt", formatNumber("%d", s->restockPrice), content_, 4,
                     tk::TextHAlignment::CENTER, Utils::setAbsolutePos(d.x + 14, d.y - 62));

        // The rest is for empty stations only; the return goes on to the next station, not out of
        // the method.
        if (s->stock != 0) return;
        if (copy) ActionUtil::getInstance()->bubbleForeverAction(copy->getButton());
        // At stock 0 the bar would stand at 100 percent; the picture for an empty cell takes its
        // place.
        bar->setVisible(false);
        u->addSpriteFrame("gezi2.png", p, content_, 2);
        // An empty station with a delivery on its way cannot be ordered: no lesson points at it.
        if (!GameScene::gIsGuideing || guideCell >= 0 || s->pendingRestock > 0) return;
        auto guide = NewGuideLayer::create(GUIDE_PHONE_PICK);
        if (!guide) return;
        // Once set, later empty stations fail the test above, so the lesson points at one cell
        // only.
        guideCell = static_cast<int>(i);
        removeChildByTag(NewGuideLayer::kTag);
        addChild(guide, NewGuideLayer::kZOrder, NewGuideLayer::kTag);
        if (tk::Sprite* arrow = guide->arrow) {
            arrow->stopAllActions();
            arrow->setScale(1);
            // guideFunc1 subtracts this same offset to get from the arrow back to the cell, so the
            // two must change together.
            arrow->setPosition(p.x + kGuideOffsetX, p.y + kGuideOffsetY);
            ActionUtil::getInstance()->buttonAction(arrow);
        }
    });
    // A slot this level's line has no station for reads as locked, not as a missing picture.
    for (size_t i = 0; i < held.size(); ++i)
        if (!held[i]) u->addSpriteFrame("gez_lock.png", cells[i], content_, 1);
}

// The slide-in belongs to the first entry; entering the scene again does not replay it.
void PhoneLayer::onEnter() {
    Layer::onEnter();
    if (entered_) return;
    entered_ = true;
    slideIn(content_, Bar::Stays, [this] { inCallback(); });
}

void PhoneLayer::inCallback() {
    addDimming();
    for (tk::Node* b : buttons_) ActionUtil::getInstance()->bubbleAction(b, 0, 255);
}

void PhoneLayer::updateLine(float) {
    auto* gd = GameData::getInstance();
    if (lineLabel) lineLabel->setString(formatNumber("%d/%d", int(gd->phoneUsed), int(gd->phoneMax)));
}

// Returns the first match in visiting order, or null when the line has no station in that slot.
FoodIngredients* PhoneLayer::stationForSlot(int slot) {
    FoodIngredients* found = nullptr;
    forEachStation([&](FoodIngredients* s) {
        if (!found && s->slot == slot) found = s;
    });
    return found;
}

// Keeps the order of checkMarks and drops a mark whose slot no longer finds a station, so the
// result can be shorter than markedCount.
std::vector<FoodIngredients*> PhoneLayer::markedStations() const {
    std::vector<FoodIngredients*> out;
    for (tk::Sprite* mark : checkMarks)
        if (shown(mark))
            if (auto* s = stationForSlot(mark->getTag())) out.push_back(s);
    return out;
}

int PhoneLayer::markedCount() const {
    int n = 0;
    for (tk::Sprite* mark : checkMarks) n += shown(mark) ? 1 : 0;
    return n;
}

bool PhoneLayer::onTouchBegan(tk::Touch* touch, tk::Event*) {
    if (!touch || closing_ || !isRunning()) return false;
    // Cells are placed in the content layer, so the touch is converted into its space before the
    // test.
    return markAt(content_->convertToNodeSpace(touch->getLocation()));
}

bool PhoneLayer::markAt(tk::Vec2 point) {
    size_t i = 0;
    while (i < cellAreas.size() && !Utils::containsPoint(cellAreas[i], point)) ++i;
    // False means only that no cell was hit. A refused tap still returns true and so still uses up
    // the touch.
    if (i == cellAreas.size()) return false;
    auto* gd = GameData::getInstance();
    auto* sound = SoundData::getInstance();
    tk::Sprite* mark = checkMarks[i];
    FoodIngredients* station = stationForSlot(mark->getTag());
    bool delivering = station && station->pendingRestock > 0;
    // With 3 lines all taken, a tap on an unmarked cell is refused, while a tap on a marked one
    // still frees its line.
    switch (phoneMark(shown(mark), gd->phoneUsed, gd->phoneMax, delivering)) {
    case PhoneMark::Mark:
        sound->playSound("mp3/sound_djyx.mp3");
        mark->stopAllActions();
        mark->setScale(1);
        // This is what makes the cell count as marked; the tick effect after it is only for show.
        mark->setOpacity(255);
        ActionUtil::getInstance()->tickAction(mark);
        Utils::getInstance()->addParticle(kClick, cellAreas[i]->getPosition(), content_, 6);
        gd->phoneUsed += 1;
        // The first pick of the lesson swaps the overlay for the call step; guideFunc1 tests for
        // exactly this to see whether its pick worked.
        if (NewGuideLayer::state == GUIDE_PHONE_PICK && getChildByTag(NewGuideLayer::kTag)) {
            removeChildByTag(NewGuideLayer::kTag);
            if (auto guide = NewGuideLayer::create(GUIDE_PHONE_CALL))
                addChild(guide, NewGuideLayer::kZOrder, NewGuideLayer::kTag);
        }
        break;
    case PhoneMark::Unmark:
        sound->playSound("mp3/sound_djyx.mp3");
        hideMark(mark);
        // Cannot go below zero, because phoneMark answers Unmark only while phoneUsed is above 0.
        gd->phoneUsed -= 1;
        break;
    case PhoneMark::Refuse:
        sound->playSound("mp3/sound_djwx.mp3");
        break;
    }
    return true;
}

void PhoneLayer::guideFunc1() {
    if (guideCell < 0 || closing_) return;
    auto* guide = getChildByTag<NewGuideLayer>(NewGuideLayer::kTag);
    // The cell's centre is the fallback when the overlay or its arrow is absent.
    tk::Vec2 point = cells[static_cast<size_t>(guideCell)];
    if (guide && guide->arrow) {
        // The arrow lives in the overlay's space, so its position goes through world space into
        // the content layer. An arrow at (150, 550) there gives the cell centre (100, 600).
        tk::Vec2 world = guide->arrow->getParent()->convertToWorldSpace(guide->arrow->getPosition());
        point = content_->convertToNodeSpace(world);
        point.x -= kGuideOffsetX;
        point.y -= kGuideOffsetY;
    }
    // The pick leads to the call step, whose overlay replaces this one. A refused pick ends the lesson
    // and gives the cells back to the player, who would otherwise be stuck under the masks.
    markAt(point);
    if (NewGuideLayer::state == GUIDE_PHONE_CALL && getChildByTag(NewGuideLayer::kTag)) return;
    removeChildByTag(NewGuideLayer::kTag);
    guideCell = -1;
    GameScene::gIsGuideing = false;
    addCellListener();
}

void PhoneLayer::hideMark(tk::Sprite* mark) {
    // Stopped first, or an action still running could go on changing the mark after the reset.
    mark->stopAllActions();
    mark->setScale(1);
    mark->setOpacity(0);
}

void PhoneLayer::menuCallback(tk::Ref* sender) {
    auto* node = dynamic_cast<tk::Node*>(sender);
    // closing_ blocks a second press while the screen slides out, which could otherwise order
    // twice.
    if (!node || closing_) return;
    switch (node->getTag()) {
    case kCloseTag:
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
        // Nothing was ordered, so the lines taken by marking go back.
        releaseMarks();
        // A lesson cannot go on without the screen; the shift must not stay held for it.
        if (getChildByTag(NewGuideLayer::kTag)) GameScene::gIsGuideing = false;
        close();
        return;
    case kNormalTag:
        order(false);
        return;
    case kExpressTag:
        order(true);
        return;
    default:
        return;
    }
}

void PhoneLayer::order(bool express) {
    auto* sound = SoundData::getInstance();
    std::vector<int> prices;
    for (FoodIngredients* s : markedStations()) {
        // orderMark hands the selection over to buy, which clears it again whether or not the
        // payment succeeds.
        s->orderMark = true;
        prices.push_back(s->restockPrice);
    }
    int sum = phoneOrderSum(prices);
    // With no marks the sum is 0 and buy is not called. After a refusal the screen stays open with
    // its marks, so the player can change the selection.
    if (sum <= 0 || !buy(express, sum)) {
        sound->playSound("mp3/sound_djwx.mp3");
        return;
    }
    // Read before the branches below, which may end the lesson.
    bool lesson = GameScene::gIsGuideing && getChildByTag(NewGuideLayer::kTag);
    if (express) {
        // Express deliveries are here already: their lines are free again.
        releaseMarks();
        if (lesson) GameScene::gIsGuideing = false;
    } else if (lesson) {
        // This screen is about to go, so the waiting step is shown on the shift itself; if that
        // fails the lesson ends.
        GameScene* scene = shift();
        if (!scene || !CookingLine::showStep(scene, GUIDE_PHONE_WAIT)) GameScene::gIsGuideing = false;
    }
    sound->playSound("mp3/sound_ddh.mp3");
    close();
}

bool PhoneLayer::buy(bool express, int sum) {
    auto* gd = GameData::getInstance();
    if (!phoneCanPay(sum, express, gd->shiftMoney, gd->money)) {
        // Clears the selection, so a later order does not include stations the player has since
        // unmarked.
        forEachStation([](FoodIngredients* s) { s->orderMark = false; });
        return false;
    }
    forEachStation([express](FoodIngredients* s) {
        if (!s->orderMark) return;
        s->orderMark = false;
        s->addCount(kRestockPortions, express);
    });
    // Only the shift's earnings pay; the player's own coins are checked but not charged. A sum of
    // 40 takes 40 by normal delivery and 70 by express.
    gd->shiftMoney -= phoneOrderAmount(sum, express);
    gd->shiftMoneyDirty = true;
    return true;
}

void PhoneLayer::releaseMarks() {
    auto* gd = GameData::getInstance();
    for (tk::Sprite* mark : checkMarks) {
        if (!shown(mark)) continue;
        hideMark(mark);
        // Guards against taking the count below zero.
        if (gd->phoneUsed > 0) gd->phoneUsed -= 1;
    }
}

void PhoneLayer::close() {
    // Set first, since touches, buttons and the lesson's pick all test it during the slide.
    closing_ = true;
    unschedule(kLineKey);
    if (cellListener) {
        tk::Director::getInstance()->getEventDispatcher()->removeEventListener(cellListener.get());
        // Cleared so that the destructor does not remove the listener a second time.
        cellListener = nullptr;
    }
    // The callback holds a reference, which keeps the screen alive until the slide has ended and
    // it has left its parent.
    tk::RefPtr<PhoneLayer> self(this);
    slideOut(content_, Bar::Stays, [self] { self->removeFromParent(); });
}

// Tries the parent first, then the running scene's child with the shift's tag; null when neither
// is a GameScene.
GameScene* PhoneLayer::shift() const {
    if (auto* scene = dynamic_cast<GameScene*>(getParent())) return scene;
    auto* running = tk::Director::getInstance()->getRunningScene();
    return running ? dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag)) : nullptr;
}
