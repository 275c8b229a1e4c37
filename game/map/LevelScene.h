#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// The level map scene (tag 1000) with its map layer (tag 102) and the power clock.
class LevelScene : public tk::Layer {
public:
    static constexpr int kSceneTag = 1000;
    static constexpr int kLayerTag = 102;

    static tk::RefPtr<tk::Scene> createScene();
    static tk::RefPtr<LevelScene> create() { return tk::makeRef<LevelScene>(); }
    bool init() override;
};
