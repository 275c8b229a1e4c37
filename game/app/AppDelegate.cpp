#include "app/AppDelegate.h"

#include "app/CompositionRoot.h"
#include "app/StateDump.h"
#include "app/WelcomeScene.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/core/Director.h"
#include "engine/platform/HostChannel.h"
#include "framework/PlatfromBridge.h"
#include "framework/ScreenTags.h"
#include "framework/SoundData.h"
#include "shift/PauseLayer.h"

#include <thread>

namespace {

tk::Node* pausePanel() {
    auto* scene = tk::Director::getInstance()->getRunningScene();
    auto* shift = scene ? scene->getChildByTag(ScreenTags::kShiftLayer) : nullptr;
    return shift ? shift->getChildByTag(ScreenTags::kPause) : nullptr;
}

// The scheduler is the director's; a key of its own keeps this step apart from every node's.
int gBridgeTarget = 0;

} // namespace

std::unique_ptr<tk::Application> createApplication() {
    return std::make_unique<AppDelegate>();
}

AppDelegate::~AppDelegate() {
    applicationWillTerminate();
}

void AppDelegate::applicationWillTerminate() {
    // Before the save is loaded the fields are still zero: savePowerData and saveBalances then write
    // nothing, so the player's currencies are never wiped.
    auto* gd = GameData::getInstance();
    gd->savePowerData();
    gd->saveBalances();
    ConfigXml::flush();
}

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = tk::Director::getInstance();
    static bool hooked = false;
    if (!hooked) {
        // Starting over means the next read comes from the (possibly new) save directory.
        tk::Director::addResetHook([] {
            if (auto* b = PlatfromBridge::existingInstance()) b->processQueued(); // the old run's messages
            ConfigXml::reset();
            GameData::reset();
            SoundData::reset();
        });
        hooked = true;
    }
    // One durable commit per frame that changed the save, with the balances of that frame in it.
    director->setFrameEndHook([] {
        GameData::getInstance()->saveBalances();
        ConfigXml::commit();
    });
    director->setAnimationInterval(1.0f / 60);
    director->setDesignResolutionSize(tk::Size(640, 1385));
    tk::Size frame = director->getFrameSize();
    if (frame.height > 0) director->setContentScaleFactor(1385.0f / frame.height);

    auto& channel = tk::HostChannel::getInstance();
    channel.setMessageHandler([](const std::string& json) {
        if (auto* bridge = PlatfromBridge::existingInstance()) bridge->javaCallCpp(json);
    });
    channel.setStateProvider(dumpGameState);
    auto* bridge = PlatfromBridge::getInstance();
    bridge->setMainThread(std::this_thread::get_id());
    director->getScheduler()->scheduleUpdate([bridge](float) { bridge->processQueued(); }, &gBridgeTarget,
                                             -100, false);

    // The map opens its popups by tag; the screens behind those tags register here.
    registerScreens();
    director->runWithScene(WelcomeScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    auto* director = tk::Director::getInstance();
    director->stopAnimation();
    auto* gd = GameData::getInstance();
    if (gd->dataLoaded) {
        SoundData::getInstance()->pauseMusic();
        SoundData::getInstance()->pauseSound();
        // The pause panel's still time so far, before the save takes the power state.
        if (auto* panel = dynamic_cast<PauseLayer*>(pausePanel())) panel->enterBackground();
        gd->savePowerData();
    }
    gd->saveBalances();
    ConfigXml::flush(); // the app may be killed in the background without another word
    director->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    auto* director = tk::Director::getInstance();
    tk::Node* panel = pausePanel();
    if (panel) {
        // The shift stays paused and silent until the player leaves the pause panel.
        director->startAnimation();
    } else {
        director->resume();
        director->startAnimation();
        SoundData::getInstance()->resumeMusic();
        SoundData::getInstance()->resumeSound();
    }
    auto* gd = GameData::getInstance();
    if (gd->dataLoaded) gd->readPowerData();
    // The absence is credited from the save's stamp; the panel counts only from now.
    if (auto* pause = dynamic_cast<PauseLayer*>(panel)) pause->enterForeground();
}
