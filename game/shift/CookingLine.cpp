/*
 * Carries a shift from ingredient taps to collected coins. Taps fill a shared tray, a tapped ware
 * turns the tray into one pending dish behind a cooking clock, and touch routes then bring that
 * dish, or a selected drink or snack, to a seated guest. A guest with both wants met leaves after
 * a delay and is replaced by a coin pile, which is taken off the list when it is tapped. Tray, bin
 * button and station lists are statics of GameScene, while guests, piles and counters live in the
 * shift state. The tutorial is advanced from inside these same callbacks, so their order also
 * decides which lesson comes next.
 */
#include "shift/CookingLine.h"

#include "data/AchievementData.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "data/SaveKeys.h"
#include "engine/action/Actions.h"
#include "engine/base/Concat.h"
#include "engine/core/EventDispatcher.h"
#include "framework/ActionUtil.h"
#include "framework/NewGuideLayer.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"
#include "shift/BubbleFood.h"
#include "shift/FinishFlowChart.h"
#include "shift/FinishFood.h"
#include "shift/FoodIngredients.h"
#include "shift/GameScene.h"
#include "shift/Guest.h"
#include "shift/Harvest.h"
#include "shift/ShiftRules.h"

#include <algorithm>

namespace {
// One key for both schedule and unschedule: the cooking tick is stopped by this string, so the two
// sides must keep using the same one.
constexpr const char* kCookKey = "cookingCallback";
constexpr const char* kClick = "lz/particle_dianjishicai3.plist";
} // namespace

// Both layers are fetched once and used later without further null checks, which is why install
// tests them before constructing.
CookingLine::CookingLine(GameScene& scene, ShiftState& state)
    : shift_(scene), state_(state), kitchen_(scene.getKitchenLayer()), base_(scene.getBaseLayer()) {}

// Calling this again for the same scene returns the line already attached, so buttons and routes
// are not built twice. The result is null when a layer is missing or init fails.
CookingLine* CookingLine::install(GameScene* scene) {
    if (!scene || !scene->getKitchenLayer() || !scene->getBaseLayer()) return nullptr;
    if (auto* old = scene->getChildByTag<CookingLine>(kTag)) return old;
    tk::RefPtr<CookingLine> line(new CookingLine(*scene, scene->state()));
    if (!line->init()) return nullptr;
    scene->addChild(line, 0, kTag);
    CookingLine* l = line.get();
    BubbleFood::isGuideing = [] { return GameScene::gIsGuideing; };
    // Taking an ingredient back may leave an empty tray. In that case the tray goes and the bin is
    // hidden with it, as there is nothing left to throw away.
    BubbleFood::onTakenBack = [](BubbleFood*) {
        BubbleFood::fadeEmptySlots(GameScene::bubbleVec);
        if (BubbleFood::occupiedCount(GameScene::bubbleVec) == 0) {
            BubbleFood::removeTray(GameScene::bubbleVec);
            if (GameScene::deleMenu) GameScene::deleMenu->setVisible(false);
        }
    };
    Harvest::coinRegister = scene->getCoinIcon();
    // The routes hold a plain pointer to the line. The scene owns the line as a child, so the line
    // has to stay attached for as long as these routes can fire.
    scene->setTouchRoute(GameScene::ROUTE_FINISH_TO_GUEST, [l](tk::Vec2 p) { l->finishToGuest(p); });
    scene->setTouchRoute(GameScene::ROUTE_DRINK_TO_GUEST, [l](tk::Vec2 p) { l->drinkToGuest(p); });
    scene->setTouchRoute(GameScene::ROUTE_SNACK_TO_GUEST, [l](tk::Vec2 p) { l->snackToGuest(p); });
    scene->setTouchRoute(GameScene::ROUTE_TOUCH_BOX, [l](tk::Vec2 p) { l->touchBoxBeganAndEnd(p); });
    l->initFoodBtn();
    l->initCookMenu();
    return l;
}

// Returns true only if the lesson is now on screen. The previous lesson is removed once the new
// guide exists, so a refusal at the target check leaves no lesson showing and turns the guiding
// flag off.
bool CookingLine::showStep(GameScene* scene, int step) {
    if (!scene) return false;
    auto guide = NewGuideLayer::create(step);
    if (!guide) return false;
    scene->removeChildByTag(GameScene::kTutorialTag);
    // An empty list and no list differ here. With an empty list none_of is true and the lesson is
    // refused, for example when station 101 is sold out; with nullopt the step waits for no
    // particular node and is shown unchecked.
    if (auto targets = stepTargets(scene, step)) {
        // A lesson that waits for a press nobody can make would hold the shift for good.
        if (std::none_of(targets->begin(), targets->end(),
                         [&](const tk::Node* t) { return guide->canPress(t); })) {
            GameScene::gIsGuideing = false;
            return false;
        }
    }
    scene->addChild(guide, NewGuideLayer::kZOrder, GameScene::kTutorialTag);
    return true;
}

// Collects the nodes a player could press to get past the step. Steps that hang on no node fall to
// the default branch and give nullopt rather than an empty list.
std::optional<std::vector<const tk::Node*>> CookingLine::stepTargets(GameScene* scene, int step) {
    std::vector<const tk::Node*> out;
    // The pressable part is the menu's first child, not the menu itself. A missing or childless
    // menu yields null, which can end up as an entry in the list.
    auto item = [](const tk::Node* menu) -> const tk::Node* {
        return menu && !menu->getChildren().empty() ? menu->getChildren().front().get() : nullptr;
    };
    // A disabled or sold-out station adds nothing, so a lesson that depends on it alone ends with
    // an empty list and is refused by showStep.
    auto stationButton = [&](const std::vector<tk::RefPtr<tk::Node>>& list, int id) {
        if (auto* s = stationById(list, id); s && s->enabled && s->stock > 0) out.push_back(s->getButton());
    };
    switch (step) {
    case GUIDE_FINISH_ORDER:
    case GUIDE_DRINK_ORDER:
        for (const auto& g : scene->state().seatedGuests)
            if (g->orderBox && !g->boxGone) out.push_back(g->orderBox);
        break;
    case GUIDE_FINISH_FOOD1:
        stationButton(GameScene::gFoodVec, 101);
        break;
    case GUIDE_FINISH_FOOD2:
        stationButton(GameScene::gFoodVec, 102);
        break;
    case GUIDE_FINISH_COOK: {
        const auto& wares = GameData::getInstance()->cookMenuVec;
        // Wares are recognised by tag among the kitchen's children. Dishes are added to the same
        // layer with their dishId as tag, so the cast to Menu is needed besides the id match.
        for (const auto& c : scene->getKitchenLayer()->getChildren())
            if (dynamic_cast<tk::Menu*>(c.get()) &&
                std::find(wares.begin(), wares.end(), c->getTag()) != wares.end())
                out.push_back(item(c.get()));
        break;
    }
    case GUIDE_FINISH_SERVE:
        for (const auto& g : scene->state().seatedGuests) {
            if (g->personSprite) out.push_back(g->personSprite);
            if (g->orderBox) out.push_back(g->orderBox);
        }
        break;
    case GUIDE_FINISH_COINS:
        for (const auto& n : scene->state().coinPiles)
            if (auto* h = dynamic_cast<Harvest*>(n.get()); h && !h->collected) out.push_back(item(h->button));
        break;
    case GUIDE_PHONE_BUTTON:
        for (const auto& n : scene->getBaseLayer()->getChildren())
            if (dynamic_cast<tk::Menu*>(n.get()) && n->getTag() == GameScene::kTelephoneTag)
                out.push_back(item(n.get()));
        break;
    case GUIDE_RUBBISH_BIN:
        out.push_back(item(GameScene::deleMenu));
        break;
    case GUIDE_DRINK_PICK:
        // The drink or snack the lesson's guest wants.
        for (const auto& g : scene->state().seatedGuests)
            if (g->secondWant != 0) {
                stationButton(GameScene::gDrinkVec, g->secondWant);
                stationButton(GameScene::gSnackVec, g->secondWant);
            }
        break;
    default:
        return std::nullopt;
    }
    return out;
}

// Applies to mode 0, level 1 only. The check for the tutorial child matters because
// NewGuideLayer::state can still hold the step of a lesson that has been removed; after
// removeLesson this answers false.
bool CookingLine::lessonAt(int stage, int state) const {
    auto* gd = GameData::getInstance();
    return GameScene::gIsGuideing && gd->gameMode == 0 && gd->level == 1 && gd->stage == stage &&
           NewGuideLayer::state == state && shift_.getChildByTag(GameScene::kTutorialTag);
}

FoodIngredients* CookingLine::stationById(const std::vector<tk::RefPtr<tk::Node>>& list, int id) {
    for (const auto& n : list)
        if (auto* s = dynamic_cast<FoodIngredients*>(n.get()); s && s->id == id) return s;
    return nullptr;
}

// Gives the first selected station or null. The drink and snack callbacks deselect the other
// stations of their list, which keeps the choice unambiguous.
FoodIngredients* CookingLine::selectedStation(const std::vector<tk::RefPtr<tk::Node>>& list) {
    for (const auto& n : list)
        if (auto* s = dynamic_cast<FoodIngredients*>(n.get()); s && s->isSelected()) return s;
    return nullptr;
}

std::vector<StationLevel> CookingLine::stationLevels() const {
    std::vector<StationLevel> out;
    for (const auto& n : GameScene::gFoodVec)
        if (auto* s = dynamic_cast<FoodIngredients*>(n.get())) out.push_back({s->id, s->stationLevel});
    return out;
}

void CookingLine::initFoodBtn() {
    auto* gd = GameData::getInstance();
    // These lists are static and outlive a single line, so stations from an earlier shift must be
    // cleared before new ones are added.
    GameScene::gFoodVec.clear();
    GameScene::gDrinkVec.clear();
    GameScene::gSnackVec.clear();
    // Shared by all stations, but it acts only while the phone lesson is waiting for a delivery.
    // Ordinary restocking leaves the tutorial state alone.
    auto restocked = [this](FoodIngredients*) {
        if (NewGuideLayer::state != GUIDE_PHONE_WAIT) return;
        removeLesson();
        auto* g = GameData::getInstance();
        // Above level 1 the flag is also written to the player's save, so that this lesson is not
        // due again. Level 1 leaves the flag as it is.
        if (g->level > 1 && g->guideClip) {
            g->guideClip = false;
            ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kClipGuideShown, "1", false);
        }
        GameScene::gIsGuideing = false;
    };
    for (const Food& f : gd->foodBtnVec) {
        auto s =
            FoodIngredients::create(f, FoodIngredients::KIND_FOOD, [this](tk::Ref* b) { foodCallback(b); });
        s->onRestocked = restocked;
        kitchen_->addChild(s, stationZOrder(f.slot, FoodIngredients::KIND_FOOD));
        GameScene::gFoodVec.push_back(s);
    }
    // Drinks and snacks come from the second upgrade group. Without it the line still works with
    // the food stations built above.
    if (gd->upgradeVec.size() < 2) return;
    int drinkSlot = 15, snackSlot = 17;
    for (const UpgradeKitchen& u : gd->upgradeVec[1]) {
        if (!u.inUse) continue;
        bool drink = u.family == 1;
        // Drinks take slots 15 and 16, snacks 17 and 18. A third drink in use finds drinkSlot at
        // 17 and is skipped, while later snacks in the list can still be placed.
        if (drink ? drinkSlot > 16 : snackSlot > 18) continue; // two of each fit on the line
        Food f;
        f.id = u.id;
        f.slot = drink ? drinkSlot++ : snackSlot++;
        f.level = drink ? 0 : u.level;
        f.price = float(u.effectValue);
        // Price and restock cost both follow from effectValue. With a value of 4, a drink gets
        // price 4 and restock 12, a snack price 4 and restock 40.
        f.restock = drink ? 3 * u.effectValue : 10 * u.effectValue;
        int kind = drink ? FoodIngredients::KIND_DRINK : FoodIngredients::KIND_SNACK;
        auto s = FoodIngredients::create(
            f, kind, [this, drink](tk::Ref* b) { drink ? drinkCallback(b) : snackCallback(b); });
        s->onRestocked = restocked;
        kitchen_->addChild(s, 2);
        (drink ? GameScene::gDrinkVec : GameScene::gSnackVec).push_back(s);
    }
}

// Builds at most four ware buttons and records each ware's level, which cookMenuCallback later
// looks up to set the cooking time.
void CookingLine::initCookMenu() {
    auto* gd = GameData::getInstance();
    auto* u = Utils::getInstance();
    wareLevels.clear();
    int i = 0;
    for (int id : gd->cookMenuVec) {
        if (i >= 4) break;
        int level = 1;
        if (!gd->upgradeVec.empty()) {
            // The ware id becomes an index by subtracting kFirstWare. An id below it is clamped to
            // entry 0, an index past the end leaves the level at 1, and a stored level of 0 is
            // raised to 1.
            size_t index = size_t(std::max(id - kFirstWare, 0));
            if (index < gd->upgradeVec[0].size()) level = std::max(gd->upgradeVec[0][index].level, 1);
        }
        wareLevels.push_back({id, level});
        tk::Vec2 at = Utils::setAbsolutePos(wareButtonPoint(i).x, wareButtonPoint(i).y);
        u->addMenuFrame(
            "gs_kw_" + std::to_string(id) + ".png", "", "", [this](tk::Ref* b) { cookMenuCallback(b); }, id,
            at, kitchen_, 0);
        // This sprite is made just to measure the star's width for the offsets; 22 stands in when
        // the frame cannot be loaded.
        auto probe = tk::Sprite::createWithSpriteFrameName("gs_fsc_xx_t.png");
        float w = probe ? probe->getContentSize().width : 22;
        for (tk::Vec2 off : wareStarOffsets(level, w))
            u->addSpriteFrame("gs_fsc_xx_t.png", at + off, kitchen_, 0);
        ++i;
    }
}

// The bin button is created on first use and afterwards merely shown or hidden, so other code may
// rely on deleMenu only after a null check.
void CookingLine::showBin() {
    if (!GameScene::deleMenu) {
        auto bin = Utils::getInstance()->addMenuFrame(
            "deleBtn.png", "", "", [this](tk::Ref* b) { shift_.menuCallback(b); }, GameScene::kBinTag,
            Utils::setAbsolutePos(140, 251), kitchen_, 10);
        GameScene::deleMenu = bin;
    }
    GameScene::deleMenu->setVisible(true);
}

void CookingLine::initBubble() {
    BubbleFood::createTray(GameScene::bubbleVec, kitchen_);
    showBin();
}

void CookingLine::foodCallback(tk::Ref* sender) {
    auto* button = dynamic_cast<tk::Node*>(sender);
    if (!button) return;
    int id = button->getTag();
    auto* station = stationById(GameScene::gFoodVec, id);
    if (station) {
        ActionUtil::getInstance()->touchFoodAct(button, 1);
        Utils::getInstance()->addParticle(kClick, station->buttonPoint(), kitchen_, 40);
    }
    // The tray is set up before it is known whether the ingredient can be used. If nothing lands
    // on it, the last line of this method removes it again.
    if (GameScene::bubbleVec.empty())
        initBubble();
    else
        showBin();
    // No ingredient is accepted while a dish is pending, so the next recipe cannot start until the
    // dish is served or binned. Stock is charged only after addToTray has accepted the item.
    if (station && station->enabled && station->stock > 0 && id >= kFirstIngredient &&
        id <= kLastIngredient && !pendingDish) {
        if (BubbleFood::addToTray(GameScene::bubbleVec, id)) {
            station->minusCount();
            SoundData::getInstance()->playSound("mp3/sound_ddzzc.mp3");
            // Both answers are needed before removeLesson, because lessonAt turns false as soon as
            // the tutorial child is gone.
            bool food1 = lessonAt(1, GUIDE_FINISH_FOOD1), food2 = lessonAt(1, GUIDE_FINISH_FOOD2);
            if (food1 || food2) removeLesson();
            if (food1 && id == 101) showLesson(GUIDE_FINISH_FOOD2);
            if (food2 && id == 102) showLesson(GUIDE_FINISH_COOK);
            guidePhone(station->stock, station->restockPrice);
        }
    }
    if (BubbleFood::firstSlotEmpty(GameScene::bubbleVec)) BubbleFood::removeTray(GameScene::bubbleVec);
}

// Selects nothing itself: it clears the other drinks, then reads whether the tapped one is
// selected. The delivery happens later, in drinkToGuest, when a guest is touched.
void CookingLine::drinkCallback(tk::Ref* sender) {
    auto* button = dynamic_cast<tk::Node*>(sender);
    if (!button) return;
    auto* sound = SoundData::getInstance();
    FoodIngredients* tapped = stationById(GameScene::gDrinkVec, button->getTag());
    for (const auto& n : GameScene::gDrinkVec) {
        auto* s = dynamic_cast<FoodIngredients*>(n.get());
        // Only an enabled tapped station is spared. A disabled one is deselected along with the
        // rest.
        if (!s || (s == tapped && s->enabled)) continue;
        s->setSelected(false);
        sound->playSound("mp3/sound_djyx.mp3");
    }
    if (!tapped || !tapped->enabled || !tapped->isSelected()) return;
    // An empty station must not stay selected, or drinkToGuest could hand out a drink that is not
    // there. The phone lesson is offered at this point instead.
    if (tapped->stock < 1) {
        tapped->setSelected(false);
        guidePhone(tapped->stock, tapped->restockPrice);
        return;
    }
    sound->playSound("mp3/sound_djyx.mp3");
    if (lessonAt(2, GUIDE_DRINK_PICK)) showLesson(GUIDE_DRINK_ORDER);
}

// Snacks keep a selection of their own: this loop does not touch the drinks, so one drink and one
// snack can be selected at the same time.
void CookingLine::snackCallback(tk::Ref* sender) {
    auto* button = dynamic_cast<tk::Node*>(sender);
    if (!button) return;
    FoodIngredients* tapped = stationById(GameScene::gSnackVec, button->getTag());
    for (const auto& n : GameScene::gSnackVec) {
        auto* s = dynamic_cast<FoodIngredients*>(n.get());
        if (!s || (s == tapped && s->enabled)) continue;
        s->setSelected(false);
        SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    }
    if (!tapped || !tapped->enabled || !tapped->isSelected()) return;
    if (tapped->stock < 1) {
        tapped->setSelected(false);
        guidePhone(tapped->stock, tapped->restockPrice);
    }
}

void CookingLine::cookMenuCallback(tk::Ref* sender) {
    auto* button = dynamic_cast<tk::Node*>(sender);
    if (!button || GameScene::bubbleVec.empty()) return;
    int ware = button->getTag();
    tk::Vec2 at = button->getParent() ? button->getParent()->getPosition() : button->getPosition();
    Utils::getInstance()->addParticle(kClick, at, kitchen_, 40);
    // Level 1 is the fallback for a ware that is not in wareLevels; otherwise the level of the
    // tapped ware from the previous lookup would still apply.
    cookSpeedLevel = 1;
    for (auto [id, level] : wareLevels)
        if (id == ware) cookSpeedLevel = level;
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");

    // The recipe has to be read before removeTray, which empties the tray the ids come from.
    std::vector<int> recipe = makeRecipe(BubbleFood::trayIds(GameScene::bubbleVec), ware);
    BubbleFood::removeTray(GameScene::bubbleVec);
    cooking = true;
    if (lessonAt(1, GUIDE_FINISH_COOK)) showLesson(GUIDE_FINISH_COOKING);
    if (!pendingDish) {
        // The outcome is settled when cooking starts, from the recipe and station levels. The dish
        // waits at opacity 0 until the clock runs out. The kitchen layer owns it and pendingDish
        // merely points to it, so the pointer must be cleared whenever the dish is given away or
        // removed.
        auto dish = FinishFood::create();
        dish->contrastType(recipe, stationLevels());
        dish->createFinishFood(dish->dishId, ware);
        dish->setPosition(Utils::setAbsolutePos(FinishFood::kPassX, FinishFood::kPassY));
        dish->setOpacity(0);
        kitchen_->addChild(dish, FinishFood::kPassZ, dish->dishId);
        pendingDish = dish.get();
    }
    if (!toolHighlight) {
        auto mark = Utils::getInstance()->addSpriteFrame("gs_xzwg.png", at, kitchen_, 1);
        toolHighlight = mark.get();
    }
    showBin();
    FinishFood::cookingMask(kitchen_);
    auto* sound = SoundData::getInstance();
    // An earlier loop is stopped first, because overwriting its handle would leave a sound that
    // nothing here could stop.
    if (cookSound_) sound->stopSound(cookSound_);
    cookSound_ = sound->playSound("mp3/sound_ccmb.mp3", true);
    sound->loopSlots[SoundData::kCookSlot] = cookSound_;
    schedule([this](float dt) { cookingCallback(dt); }, kCookKey);
}

// Ends the tick, the looping sound and the ware highlight, for a finished dish as well as a binned
// one. The pending dish, the cooking flag and the clock are left to the caller. A sound handle of
// 0 means that none is playing.
void CookingLine::stopCooking() {
    unschedule(kCookKey);
    auto* sound = SoundData::getInstance();
    if (cookSound_) sound->stopSound(cookSound_);
    cookSound_ = 0;
    sound->loopSlots[SoundData::kCookSlot] = 0;
    if (toolHighlight) toolHighlight->removeFromParent();
    toolHighlight = nullptr;
}

void CookingLine::cookingCallback(float dt) {
    // If the clock has been taken away from the kitchen, the tick removes itself and finishes no
    // dish.
    if (!FinishFood::hasCookingClock(kitchen_)) {
        unschedule(kCookKey);
        return;
    }
    if (!FinishFood::advanceCookingClock(kitchen_, dt, cookingTime(cookSpeedLevel))) return;
    stopCooking();
    auto* dish = pendingDish;
    auto* gd = GameData::getInstance();
    auto* sound = SoundData::getInstance();
    if (dish && dish->dishId == kFailedDish) {
        sound->playSound("mp3/sound_zhd.mp3");
        if (rubbishLessonDue(gd->level, state_.rubbishGuideCount, gd->guideCook)) {
            state_.rubbishGuideCount += 1;
            // The guiding flag takes the result of showLesson, so a refused lesson does not leave
            // the shift in guiding mode.
            GameScene::gIsGuideing = showLesson(GUIDE_RUBBISH_BIN);
        }
    } else if (dish) {
        sound->playSound("mp3/sound_wcpzzwc.mp3");
        auto smoke = Utils::getInstance()->addSpriteFrame("smog_1.png", dish->getPosition(), kitchen_,
                                                          FinishFood::kPassZ + 1);
        ActionUtil::getInstance()->smogAnimation(smoke.get());
        if (lessonAt(1, GUIDE_FINISH_COOKING)) {
            showLesson(GUIDE_FINISH_DONE);
            // The finished-dish lesson stays for one second before the serving lesson replaces it.
            runAction(tk::Sequence::create(tk::DelayTime::create(1),
                                           tk::CallFunc::create([this] { guideFinish2(); })));
        }
    }
    if (dish) ActionUtil::getInstance()->bubbleAction(dish, 0.07f, 0);
    // finishToGuest refuses to serve while this flag is set, so clearing it is what makes the dish
    // deliverable.
    cooking = false;
}

bool CookingLine::showLesson(int step) {
    return showStep(&shift_, step);
}

void CookingLine::removeLesson() {
    shift_.removeChildByTag(GameScene::kTutorialTag);
}

// The chart belongs to a dish, not to a guest. If two guests want the same dish and one leaves,
// the chart stays up for the other.
void CookingLine::dropUnwantedRecipeChart() {
    if (!recipeChart) return;
    const auto& seated = state_.seatedGuests;
    bool wanted = std::any_of(seated.begin(), seated.end(),
                              [this](const tk::RefPtr<Guest>& g) { return g->mainWant == recipeChartDish; });
    if (!wanted) removeRecipeChart();
}

void CookingLine::removeRecipeChart() {
    if (!recipeChart) return;
    recipeChart->removeFromParent();
    recipeChart = nullptr;
}

void CookingLine::guideFinish2() {
    showLesson(GUIDE_FINISH_SERVE);
}

// Throws away the pending dish if there is one, otherwise the tray, and charges for it. It may be
// used while the clock is still running, so it has to end the cooking as well.
void CookingLine::rubbishCallback() {
    auto* gd = GameData::getInstance();
    SoundData::getInstance()->playSound("mp3/sound_dlj.mp3");
    if (GameScene::deleMenu) GameScene::deleMenu->setVisible(false);
    cooking = false;
    int penalty = 0;
    if (auto* dish = pendingDish) {
        // The penalty is worked out before the dish is removed, since removal may destroy it. The
        // tray branch likewise counts its items before clearing them.
        penalty = binDishPenalty(dish->dishId, dish->price);
        dish->removeFromParent();
        pendingDish = nullptr;
    } else {
        penalty = binTrayPenalty(BubbleFood::occupiedCount(GameScene::bubbleVec));
        BubbleFood::removeTray(GameScene::bubbleVec);
    }
    // The capped sum is used for both the rising label and the deduction, so the player sees
    // exactly what is taken.
    penalty = capPenalty(penalty, gd->shiftMoney);
    Harvest::riseLabel("bmFont/rubbish_num.fnt", tk::concat("-", std::to_string(penalty)), kitchen_,
                       Utils::setAbsolutePos(FinishFood::kClockX, FinishFood::kClockY), 33, 0);
    gd->shiftMoney -= penalty;
    gd->shiftMoneyDirty = penalty > 0;
    stopCooking();
    FinishFood::removeCookingClock(kitchen_);
    if (GameScene::gIsGuideing) {
        removeLesson();
        GameScene::gIsGuideing = false;
        if (gd->level > 1 && gd->guideCook) {
            gd->guideCook = false;
            ConfigXml::setProp(SaveKeys::kPlayer, SaveKeys::kCookGuideShown, "1", false);
        }
        // The closing step appears with the guiding flag already off, unlike the lesson it
        // follows.
        showLesson(GUIDE_RUBBISH_DONE);
    }
}

// Figure and order box are children placed in the guest's own space, so the touch is converted
// once and a hit on either one counts.
bool CookingLine::inside(Guest* guest, tk::Vec2 world) const {
    if (!guest) return false;
    tk::Vec2 local = guest->convertToNodeSpace(world);
    return Utils::containsPoint(guest->personSprite, local) || Utils::containsPoint(guest->orderBox, local);
}

// Finds a target point on the guest for flying items. A figure 200 high at scale 0.5 with a share
// of 0.3 gives a point 30 above the figure's position. The result is in kitchen space because the
// flying nodes are children of that layer.
tk::Vec2 CookingLine::guestPoint(Guest* guest, float heightShare) const {
    auto* figure = guest->personSprite;
    if (!figure) return guest->getPosition();
    tk::Vec2 p = figure->getPosition();
    p.y += figure->getContentSize().height * figure->getScaleY() * heightShare;
    return kitchen_->convertToNodeSpace(guest->convertToWorldSpace(p));
}

void CookingLine::touchBoxBeganAndEnd(tk::Vec2 position) {
    for (const auto& g : state_.seatedGuests) {
        if (!g->orderBox || g->boxGone || g->mainDone || !inside(g.get(), position)) continue;
        // The chart for this dish is already open, so it is kept; a different dish replaces it.
        if (recipeChart && recipeChartDish == g->mainWant) break;
        if (recipeChart) recipeChart->removeFromParent();
        auto chart = FinishFlowChart::create(true, g->mainWant);
        base_->addChild(chart, 2);
        recipeChart = chart.get();
        recipeChartDish = g->mainWant;
        if (lessonAt(1, GUIDE_FINISH_ORDER)) showLesson(GUIDE_FINISH_FOOD1);
        if (lessonAt(2, GUIDE_DRINK_ORDER)) {
            removeLesson();
            GameScene::gIsGuideing = false;
        }
        break;
    }
}

// The guest stays seated for another 1.6 seconds before guestLeave pays out. The captured
// reference keeps the guest alive until then, even if the seated list drops it.
void CookingLine::leaveLater(Guest* guest) {
    guest->leaving = true;
    guest->updataPersonAction(PERSON_ACTION_HAPPY);
    tk::RefPtr<Guest> keep(guest);
    runAction(tk::Sequence::create(tk::DelayTime::create(1.6f),
                                   tk::CallFunc::create([this, keep] { guestLeave(keep.get()); })));
}

void CookingLine::finishToGuest(tk::Vec2 position) {
    auto* dish = pendingDish;
    if (!dish) return;
    for (const auto& g : state_.seatedGuests) {
        // The dish must be this guest's main want and still owed, with patience left and the clock
        // finished. The first guest in the list who meets all of this under the touch gets it.
        if (!g->servable || g->mainWant != dish->dishId || g->patience <= 0 || cooking || g->mainDone ||
            !inside(g.get(), position))
            continue;
        ActionUtil::getInstance()->jumpForGuestAction(dish, guestPoint(g.get(), 0.1f));
        if (GameScene::deleMenu) GameScene::deleMenu->setVisible(false);
        cooking = false;
        // Zero fills the place of the want not delivered here. Both done flags are read after this
        // call, since it may have completed the order.
        g->setNeedOk(dish->dishId, 0);
        g->bill += dish->price;
        if (g->mainDone && g->secondDone) leaveLater(g.get());
        pendingDish = nullptr;
        if (lessonAt(1, GUIDE_FINISH_SERVE)) showLesson(GUIDE_BLOCK);
        return;
    }
}

// The station keeps its own icon; a separate sprite makes the jump to the guest.
void CookingLine::flyCopy(FoodIngredients* station, Guest* guest, float heightShare) {
    auto copy = Utils::getInstance()->addSpriteFrame(station->iconName, station->buttonPoint(), kitchen_, 20);
    ActionUtil::getInstance()->jumpForGuestAction(copy.get(), guestPoint(guest, heightShare));
}

void CookingLine::drinkToGuest(tk::Vec2 position) {
    auto* drink = selectedStation(GameScene::gDrinkVec);
    if (!drink) return;
    for (const auto& g : state_.seatedGuests) {
        if (!g->servable || !inside(g.get(), position)) continue;
        // A guest who does not want this drink, or already has it, is passed over, and the drink
        // stays selected for another try.
        if (g->secondWant != drink->id || g->secondDone) continue;
        flyCopy(drink, g.get(), 0.3f);
        drink->setSelected(false);
        drink->minusCount();
        AchievementData::getInstance()->achievementCount(12, 1);
        g->bill += drink->price;
        g->setNeedOk(0, drink->id);
        if (g->mainDone && g->secondDone) {
            // Hearts are fixed from the patience left at the moment the order is complete, not
            // after the leaving delay. guestLeave bases payment and tip on them.
            g->hearts = heartsFor(g->patience);
            leaveLater(g.get());
        }
        return;
    }
}

void CookingLine::snackToGuest(tk::Vec2 position) {
    auto* snack = selectedStation(GameScene::gSnackVec);
    if (!snack) return;
    for (const auto& g : state_.seatedGuests) {
        if (!g->servable || !inside(g.get(), position)) continue;
        SoundData::getInstance()->playSound("mp3/sound_fdx.mp3");
        flyCopy(snack, g.get(), 0.3f);
        snack->setSelected(false);
        snack->minusCount();
        // Any servable guest may eat a snack, wanted or not, and it costs stock either way. Only a
        // wanted snack that is still owed adds to the bill, the achievement and the order.
        g->eatSnack(snack->stationLevel);
        if (g->secondWant == snack->id && !g->secondDone) {
            g->bill += snack->price;
            AchievementData::getInstance()->achievementCount(15, 1);
            g->setNeedOk(0, snack->id);
            if (g->mainDone && g->secondDone) {
                g->hearts = heartsFor(g->patience);
                leaveLater(g.get());
            }
        }
        return;
    }
}

void CookingLine::guestLeave(Guest* guest) {
    // Nothing is paid while the order box is still there.
    if (!guest || !guest->boxGone) return;
    auto& seated = state_.seatedGuests;
    auto it = std::find_if(seated.begin(), seated.end(),
                           [guest](const tk::RefPtr<Guest>& g) { return g.get() == guest; });
    if (it == seated.end()) return; // paid once only
    // Erasing drops the list's reference, yet hearts, bill and seat are read further down, so the
    // guest is held here until the end.
    tk::RefPtr<Guest> keep(guest);
    seated.erase(it);
    state_.guestsServed += 1;
    state_.heartsCollected += guest->hearts;
    shift_.updateGoalLabels();
    auto* achievements = AchievementData::getInstance();
    int type = guest->guestType;
    if (type == 6 || type == 8 || type == 9) achievements->achievementCount(19, 1);
    if (type == 7) achievements->achievementCount(20, 1);
    if (type == 99) achievements->achievementCount(21, 1);
    int coins = guestPayment(guest->basePay, guest->bill, guest->hearts);
    int tip = guestTip(guest->hearts);
    if (tip != 0) achievements->achievementCount(14, tip);
    // Without a lucky cat the pile is told 0; otherwise the cat's tag is passed on.
    int cat = shift_.getLuckyCat() ? shift_.getLuckyCat()->getTag() : 0;
    auto pile = Harvest::create(guest->seatX, guest->hearts, coins, cat, tip, guest->seat,
                                [this](tk::Ref* b) { harvesCallback(b); });
    kitchen_->addChild(pile, 11);
    state_.coinPiles.push_back(pile);
    if (lessonAt(1, GUIDE_BLOCK)) showLesson(GUIDE_FINISH_COINS);
}

void CookingLine::harvesCallback(tk::Ref* sender) {
    auto* button = dynamic_cast<tk::Node*>(sender);
    if (!button) return;
    int seat = button->getTag();
    auto& piles = state_.coinPiles;
    // The button's tag is a seat number, so the pile is looked up by seat. The collectable test
    // skips a pile at that seat that cannot be taken yet.
    auto it = std::find_if(piles.begin(), piles.end(), [seat](const tk::RefPtr<tk::Node>& n) {
        auto* h = dynamic_cast<Harvest*>(n.get());
        return h && h->pileSeat == seat && h->collectable;
    });
    if (it == piles.end()) return;
    // Holds the pile through the collect call and the erase at the end, either of which could
    // otherwise release it.
    tk::RefPtr<tk::Node> keep = *it;
    auto* pile = dynamic_cast<Harvest*>(keep.get());
    if (lessonAt(1, GUIDE_FINISH_COINS)) {
        removeLesson();
        GameScene::gIsGuideing = false;
    }
    pile->collect([this](Harvest* h) { shift_.seatCallback(h); });
    if (auto* cat = shift_.getLuckyCat()) {
        AchievementData::getInstance()->achievementCount(13, pile->catBonus);
        tk::Vec2 at = cat->getPosition();
        at.y += cat->getContentSize().height;
        Harvest::riseLabel("bmFont/green_num.fnt", tk::concat("+", std::to_string(pile->catBonus)), base_, at,
                           6, 0);
        ActionUtil::getInstance()->catAction(cat);
    }
    piles.erase(it);
}

void CookingLine::guidePhone(int stock, int restockPrice) {
    auto* gd = GameData::getInstance();
    if (!phoneLessonDue(stock, gd->shiftMoney, restockPrice, gd->level, state_.phoneGuideCount,
                        gd->guideClip))
        return;
    // The count rises only when the lesson really appeared. A refused lesson uses up no turn and
    // can be offered again at a later tap.
    if (!showLesson(GUIDE_PHONE_BUTTON)) return;
    state_.phoneGuideCount += 1;
    GameScene::gIsGuideing = true;
}
