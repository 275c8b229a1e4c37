#include "map/LevelScene.h"

#include "data/CalculateTimes.h"
#include "data/GameData.h"

tk::RefPtr<tk::Scene> LevelScene::createScene() {
    auto scene = tk::Scene::create();
    scene->setTag(kSceneTag);
    scene->addChild(create(), 0, kLayerTag);
    auto clock = CalculateTimes::create();
    CalculateTimes* c = clock;
    scene->addChild(clock);
    c->calculate();
    return scene;
}

bool LevelScene::init() {
    if (!Layer::init()) return false;
    GameData::getInstance()->savePowerData();
    return true;
}
