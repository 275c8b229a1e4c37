#pragma once
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// Between the title and the map: preloads the sounds, the sheets and nine textures, then pushes the
// level map on top of itself.
class LoadingScene : public tk::Layer {
public:
    static tk::RefPtr<tk::Scene> createScene();
    static tk::RefPtr<LoadingScene> create() { return tk::makeRef<LoadingScene>(); }
    bool init() override;
    void onEnterTransitionDidFinish() override;

    void startLoading();
    void loadingCallBack(tk::Texture2D* texture);
    int texturesLoaded() const { return loaded_; }

    static constexpr int kTextureCount = 9;

private:
    int total_ = kTextureCount;
    int loaded_ = 0;
    bool started_ = false;
};
