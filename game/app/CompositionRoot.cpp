/*
 * Ties screen tags to the code that builds each screen and gives the level map its two hooks. Some
 * screens register through a function of their own; the rest get a lambda here that turns the
 * registry's integer argument into what the screen needs. These lambdas build nothing until they
 * are called.
 */
#include "app/CompositionRoot.h"

#include "collections/AchievementLayer.h"
#include "collections/EncyclopediaLayer.h"
#include "collections/FoodMenuLayer.h"
#include "collections/FoodMenuTableView.h"
#include "collections/GashapoLayer.h"
#include "collections/RouletteLayer.h"
#include "collections/SignInLayer.h"
#include "collections/UpgradeFoodLayer.h"
#include "collections/UpgradeKitchenLayer.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "framework/HintLayer.h"
#include "framework/NewGuideLayer.h"
#include "framework/ScreenRegistry.h"
#include "framework/SettingLayer.h"
#include "framework/StoreLayer.h"
#include "framework/TopInformation.h"
#include "map/CheckedLayer.h"
#include "map/HallowmasLayer.h"
#include "map/MapHooks.h"
#include "map/RemindInformation.h"

void registerScreens() {
    // Reset hooks are added once per process, while this function is called again for each new
    // run; without the flag the hooks would pile up.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The map's hooks go with the registry: a run that starts over sets them again.
        tk::Director::addResetHook([] { MapHooks::reset(); });
    }
    registerFoodUpgradeScreen();
    registerSettingScreen();
    registerAchievementScreen();
    registerEncyclopediaScreen();
    registerKitchenUpgradeScreen();
    registerCapsuleScreens();
    registerRouletteScreen();
    registerStoreScreen();
    registerSignInScreen();
    ScreenRegistry::add(CheckedLayer::kTag, [](int level) -> tk::RefPtr<tk::Node> {
        // create takes no argument, so the level reaches the preview through the shared game data
        // and has to be stored first.
        GameData::getInstance()->level = level;
        return CheckedLayer::create();
    });
    ScreenRegistry::add(TopInformation::kEventTag,
                        [](int) -> tk::RefPtr<tk::Node> { return HallowmasLayer::create(); });
    ScreenRegistry::add(HintLayer::kTag,
                        [](int type) -> tk::RefPtr<tk::Node> { return HintLayer::createHint(type); });
    ScreenRegistry::add(FoodMenuLayer::kTag, [](int dish) -> tk::RefPtr<tk::Node> {
        auto menu = FoodMenuLayer::create();
        // A failed create is passed on as null instead of being dereferenced.
        if (menu) menu->mulitplexSkin(0, dish);
        return menu;
    });
    ScreenRegistry::add(NewGuideLayer::kTag, [](int guideState) -> tk::RefPtr<tk::Node> {
        return NewGuideLayer::create(guideState);
    });
    MapHooks::notices = []() -> tk::RefPtr<tk::Node> {
        RemindInformation::initRemindVec();
        // The list is rebuilt just before this test; with no entries the caller gets null instead
        // of an empty banner.
        if (RemindInformation::remindVec.empty()) return nullptr;
        return RemindInformation::create();
    };
    MapHooks::foodMenuInit = [] { FoodMenuTableView::initAoFoodMenu(); };
}
