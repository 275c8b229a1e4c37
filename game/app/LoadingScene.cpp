/*
 * Shows a logo on white, waits one second after the entrance has finished, then requests the
 * sounds and sheets and starts the asynchronous texture loads. Each finished texture raises a
 * counter in loadingCallBack, and the last one starts another one-second wait before the level map
 * is pushed. The started_ flag limits all this to the first entrance.
 */
#include "app/LoadingScene.h"

#include "app/TitleKit.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "framework/ImageControl.h"
#include "framework/Utils.h"
#include "map/LevelScene.h"

namespace {

const char* const kMusic[] = {"mp3/music_bg_normal.mp3", "mp3/music_bg_game.mp3"};
const char* const kEffects[] = {
    "mp3/sound_ccmb.mp3",    "mp3/sound_djyx.mp3",    "mp3/sound_djwx.mp3",     "mp3/sound_zcsq.mp3",
    "mp3/sound_wcpzzwc.mp3", "mp3/sound_syj.mp3",     "mp3/sound_djdh.mp3",     "mp3/sound_ddh.mp3",
    "mp3/sound_cgk.mp3",     "mp3/sound_hd.mp3",      "mp3/sound_hbcd.mp3",     "mp3/sound_dlj.mp3",
    "mp3/sound_zhd.mp3",     "mp3/sound_fdx.mp3",     "mp3/sound_tgxx.mp3",     "mp3/sound_tgsb.mp3",
    "mp3/sound_scsj.mp3",    "mp3/sound_ddzzc.mp3",   "mp3/sound_cjsj.mp3",     "mp3/sound_lqcj.mp3",
    "mp3/sound_xxts.mp3",    "mp3/sound_gkxhcsm.mp3", "mp3/sound_lgmkhzyq.mp3", "mp3/sound_nggk.mp3",
    "mp3/sound_tlfdan.mp3",  "mp3/sound_jbgd.mp3",    "mp3/sound_ndgd.mp3",     "mp3/sound_zpzd.mp3",
};
const int kSheetOrder[] = {19, 20, 12, 13, 14, 15, 35, 11, 32, 30, 29, 1,  2,  3, 4,
                           5,  6,  7,  8,  38, 23, 39, 40, 41, 42, 43, 44, 45, 46};
// The bound is the constant that total_ starts from, so the list and the expected number of
// callbacks must change together. A longer list does not compile, while a shorter one would leave
// null names at its end.
const char* const kTextures[LoadingScene::kTextureCount] = {
    "lz/0429_star.png",           "lz/particle_cash.png",      "lz/particle_dianjishicai3.png",
    "lz/particle_jinbi10.png",    "lz/particle_jinbifei2.png", "lz/particle_chengjiutishi3.png",
    "lz/particle_dedaojinbi.png", "lz/particle_tili.png",      "guide_mask.png",
};

} // namespace

tk::RefPtr<tk::Scene> LoadingScene::createScene() {
    auto scene = tk::Scene::create();
    scene->addChild(create());
    return scene;
}

bool LoadingScene::init() {
    if (!Layer::init()) return false;
    addChild(tk::LayerColor::create(tk::Color4B{255, 255, 255, 255}));
    auto logo = tk::Sprite::create("LoadingLogo.png"); // a picture of its own: no sheet is loaded yet
    // Centred on screens of any width, as the other screens' design points are.
    logo->setPosition(Utils::setAbsolutePos(320, 825));
    addChild(logo);
    return true;
}

void LoadingScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (started_) return; // back on top after the map was popped: nothing more to load
    started_ = true;
    // The wait runs as an action of this layer, so the logo is on screen for a second before the
    // loading work starts.
    runAction(
        tk::Sequence::create(tk::DelayTime::create(1.0f), tk::CallFunc::create([this] { startLoading(); })));
}

void LoadingScene::startLoading() {
    auto& audio = tk::AudioEngine::getInstance();
    for (const char* m : kMusic) audio.preloadBackgroundMusic(m);
    for (const char* e : kEffects) audio.preloadEffect(e);
    for (int sheet : kSheetOrder) ImageControl::initImageResourse(sheet);
    // The scene stays alive until every load reports: the callbacks hold a reference to it.
    tk::RefPtr<LoadingScene> self(this);
    // Only these loads are counted. The sounds and sheets are requested before them because the
    // last texture callback is what leads on to the map.
    for (const char* t : kTextures)
        tk::TextureCache::getInstance()->addImageAsync(
            t, [self](tk::Texture2D* tex) { self->loadingCallBack(tex); });
}

void LoadingScene::loadingCallBack(tk::Texture2D*) {
    // Testing for equality lets exactly one call through: with a total of 9, calls 1 to 8 return
    // here, the ninth goes on, and a tenth would return again. The texture argument is not looked
    // at, so a callback counts whatever it delivers.
    if (++loaded_ != total_) return;
    runAction(tk::Sequence::create(tk::DelayTime::create(1.0f), tk::CallFunc::create([] {
                                       tk::Director::getInstance()->pushScene(LevelScene::createScene());
                                   })));
}
