/*
 * Runs the title screen from its entrance to the tap that leaves it. init sets the texture key,
 * loads sheets and listens for the back key; the visible parts wait until the entrance has
 * finished. Then initSkin adds a disabled start button, addXml loads the player's state, and
 * initLogo adds the remaining parts and enables the button. Button taps all arrive in
 * menuCallback, which tells them apart by tag.
 */
#include "app/WelcomeScene.h"

#include "app/LoadingScene.h"
#include "app/TitleKit.h"
#include "data/AchievementData.h"
#include "data/CalculateTimes.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/action/CallFunc.h"
#include "engine/action/EaseSineIn.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/formats/Ccz.h"
#include "framework/ImageControl.h"
#include "framework/PlatfromBridge.h"
#include "framework/SettingLayer.h"
#include "framework/SoundData.h"
#include "framework/Utils.h"

namespace {

// Texture-archive key words from the build configuration.
constexpr uint32_t kPvrKey[4] = {TAVOK_PVR_KEY};

} // namespace

tk::RefPtr<tk::Scene> WelcomeScene::createScene() {
    auto scene = tk::Scene::create();
    scene->addChild(create());
    return scene;
}

bool WelcomeScene::init() {
    if (!Layer::init()) return false;
    // Set before any sheet is loaded below, since reading a protected texture archive depends on
    // the key.
    tk::setTextureArchiveKey(kPvrKey[0], kPvrKey[1], kPvrKey[2], kPvrKey[3]);
    PlatfromBridge::getInstance();
    for (int sheet : {0, 29, 38}) ImageControl::initImageResourse(sheet);
    auto keys = tk::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](tk::KeyCode key, tk::Event*) {
        if (key == tk::KeyCode::BACK || key == tk::KeyCode::ESCAPE || key == tk::KeyCode::BACKSPACE)
            onBackKey();
    };
    tk::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void WelcomeScene::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (startButton_) return; // entered again (e.g. back from a popped scene): already built
    // Must come before addXml, which ends in initLogo: that uses the start button and the top
    // inset, both set in initSkin.
    initSkin();
    addXml();
    // This build has no update check: the bridge always answers no.
    PlatfromBridge::getInstance()->updateVersion();
}

void WelcomeScene::initSkin() {
    auto* director = tk::Director::getInstance();
    tk::Vec2 origin = director->getVisibleOrigin();
    tk::Size size = director->getVisibleSize();
    startButton_ = TitleKit::addButton(
        "welcome_bg.png", "", [this](tk::Ref* s) { menuCallback(s); }, kStartTag,
        {origin.x + size.width / 2, origin.y + size.height / 2}, this, 0);
    // Stays disabled until the end of initLogo, so a tap cannot leave the title before the
    // player's state is loaded.
    startButton_->setEnabled(false);
    GameData::getInstance()->topInset = static_cast<float>(Utils::getAspectRatioCount());
}

void WelcomeScene::addXml() {
    auto* gd = GameData::getInstance();
    // False: the fields are loaded and the title works, but the save could not be completed on disk.
    if (!gd->loadFromSave())
        tk::logError("title: the save lacked its defaults and could not be completed on disk");
    // Read ahead of playMusic below, so the player's sound settings are known when the music
    // starts.
    SoundData::getInstance()->loadSwitches();
    // The clock is a child of the scene, not of this layer, and calculate is called only once it
    // is attached. Without a scene the step is skipped.
    if (auto* scene = getScene()) {
        auto clock = CalculateTimes::create();
        CalculateTimes* c = clock;
        scene->addChild(clock);
        c->calculate();
    }
    gd->initContentTables();
    SoundData::getInstance()->playMusic("mp3/music_bg_normal.mp3");
    // Uses levelMax as loaded above, less one: a levelMax of 5 reports 4.
    AchievementData::getInstance()->achievementCount(3, gd->levelMax - 1);
    initLogo();
}

void WelcomeScene::initLogo() {
    auto* director = tk::Director::getInstance();
    tk::Vec2 origin = director->getVisibleOrigin();
    tk::Size size = director->getVisibleSize();
    float top = origin.y + size.height;
    float right = origin.x + size.width;
    float inset = GameData::getInstance()->topInset;

    // Everything slides in from one screen height above its place.
    auto logo = TitleKit::image(TitleKit::localized("name_logo_%d.png"));
    // With the visible origin at 0, a height of 1385 and no inset, the logo's place is (250, 1155)
    // and it starts at y = 2540.
    tk::Vec2 logoAt{origin.x + 250, top - 230 - inset};
    logo->setPosition(logoAt.x, logoAt.y + size.height);
    logo->setScale(0.91f);
    tk::Sprite* logoNode = logo;
    addChild(logo, 1, kLogoTag);
    // Six steps of 0.25 s make a cycle of 1.5 s. It starts and ends at the scale 0.91 set above,
    // so it repeats without a jump.
    auto pulse = tk::Sequence::create(tk::ScaleTo::create(0.25f, 0.92f), tk::ScaleTo::create(0.25f, 0.93f),
                                      tk::ScaleTo::create(0.25f, 0.92f), tk::ScaleTo::create(0.25f, 0.91f),
                                      tk::ScaleTo::create(0.25f, 0.90f), tk::ScaleTo::create(0.25f, 0.91f));
    // An endless action cannot be a step of a sequence, so the last step starts the pulse as an
    // action of its own once the slide is over. The lambda's reference keeps the pulse alive until
    // then.
    logoNode->runAction(tk::Sequence::create(
        tk::EaseSineIn::create(tk::MoveTo::create(0.1f, logoAt)),
        tk::CallFunc::create([logoNode, pulse] { logoNode->runAction(tk::RepeatForever::create(pulse)); })));

    auto callback = [this](tk::Ref* s) { menuCallback(s); };
    tk::Vec2 settingAt{right - 60, top - 60 - inset};
    TitleKit::addButton("level_setting_btn.png", TitleKit::localized("level_setting_tw_%d.png"), callback,
                        kSettingTag, {settingAt.x, settingAt.y + size.height}, this, 2);
    // The tag is looked up among this layer's children, which gives the menu and not the item
    // inside it. The menu is what was placed above the screen, so it is what has to slide.
    TitleKit::slideTo(getChildByTag(kSettingTag), settingAt);
    // The button first appears at a stageCount of 4; at 3 it is left out.
    if (GameData::getInstance()->stageCount > 3) {
        tk::Vec2 moreAt{right - 170, top - 60 - inset};
        TitleKit::addButton("more_game_btn.png", TitleKit::localized("more_game_tw_%d.png"), callback,
                            kMoreGameTag, {moreAt.x, moreAt.y + size.height}, this, 2);
        TitleKit::slideTo(getChildByTag(kMoreGameTag), moreAt);
    }
    startButton_->setEnabled(true);
}

void WelcomeScene::menuCallback(tk::Ref* sender) {
    SoundData::getInstance()->playSound("mp3/sound_djyx.mp3");
    auto* item = dynamic_cast<tk::Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kStartTag:
        // Replaces the title instead of covering it, so popping back from the map leads to the
        // loading scene.
        tk::Director::getInstance()->replaceScene(LoadingScene::createScene());
        break;
    case kSettingTag:
        addChild(SettingLayer::create(), SettingLayer::kZ);
        break;
    case kMoreGameTag:
        PlatfromBridge::getInstance()->openUrl(1);
        break;
    default:
        break;
    }
}

void WelcomeScene::onBackKey() {
    // The power state is stored first so that the flush includes it, and both are done before the
    // director is told to end.
    GameData::getInstance()->savePowerData();
    ConfigXml::flush();
    tk::Director::getInstance()->end();
}
