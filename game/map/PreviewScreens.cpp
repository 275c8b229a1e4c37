/*
 * Connects the preview's screens to the level map without the map having to know their classes.
 * Some screens register themselves through their own functions; the others are given to
 * TopInformation as factories, keyed by tag, that turn one int argument into a node. The remaining
 * two requests, the notices and the food-menu records, go through MapHooks. The int means
 * something different for each tag: a level, a hint type, a dish or a guide state.
 */
#include "map/PreviewScreens.h"

#include "collections/AchievementLayer.h"
#include "collections/EncyclopediaLayer.h"
#include "collections/FoodMenuLayer.h"
#include "collections/FoodMenuTableView.h"
#include "collections/GashapoLayer.h"
#include "collections/SignInLayer.h"
#include "collections/RouletteLayer.h"
#include "collections/UpgradeFoodLayer.h"
#include "collections/UpgradeKitchenLayer.h"
#include "data/GameData.h"
#include "framework/SettingLayer.h"
#include "framework/StoreLayer.h"
#include "framework/TopInformation.h"
#include "map/CheckedLayer.h"
#include "map/HallowmasLayer.h"
#include "map/HintLayer.h"
#include "map/MapHooks.h"
#include "map/NewGuideLayer.h"
#include "map/RemindInformation.h"

void registerPreviewScreens() {
    registerFoodUpgradeScreen();
    registerSettingScreen();
    registerAchievementScreen();
    registerEncyclopediaScreen();
    registerKitchenUpgradeScreen();
    registerCapsuleScreens();
    registerRouletteScreen();
    registerStoreScreen();
    registerSignInScreen();
    TopInformation::registerPopup(CheckedLayer::kTag, [](int level) -> tk::RefPtr<tk::Node> {
        // CheckedLayer::create() takes no argument, so the level is handed over through GameData
        // and must be set before the layer is created.
        GameData::getInstance()->level = level;
        return CheckedLayer::create();
    });
    TopInformation::registerPopup(TopInformation::kEventTag,
                                  [](int) -> tk::RefPtr<tk::Node> { return HallowmasLayer::create(); });
    TopInformation::registerPopup(
        HintLayer::kTag, [](int type) -> tk::RefPtr<tk::Node> { return HintLayer::createHint(type); });
    TopInformation::registerPopup(FoodMenuLayer::kTag, [](int dish) -> tk::RefPtr<tk::Node> {
        auto menu = FoodMenuLayer::create();
        // The dish is passed on after creation, and only if creation succeeded; a null menu is
        // returned as it is.
        if (menu) menu->mulitplexSkin(0, dish);
        return menu;
    });
    TopInformation::registerPopup(NewGuideLayer::kTag, [](int guideState) -> tk::RefPtr<tk::Node> {
        return NewGuideLayer::create(guideState);
    });
    MapHooks::notices = []() -> tk::RefPtr<tk::Node> {
        // The list is rebuilt on each request, before the layer is created, because the layer
        // copies it while it initialises. An empty list yields null, so no layer is made just to
        // close again.
        RemindInformation::initRemindVec();
        if (RemindInformation::remindVec.empty()) return nullptr;
        return RemindInformation::create();
    };
    MapHooks::foodMenuInit = [] { FoodMenuTableView::initAoFoodMenu(); };
}
