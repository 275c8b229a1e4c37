/*
 * Takes the application object through the calls a host makes (launch, background, foreground,
 * terminate) and checks what reaches the save file, the music and the running scene. launch()
 * creates the app, and run() moves the fake clock and the main loop together; the title reads the
 * save during those frames, so GameData holds the saved values once run() has been called. Tests
 * that need a certain save write it before launch(), through ConfigXml or as raw bytes. In the
 * save, DDD is money, EEE cash, FFF power and JJJ powerTimer.
 */
#include "app/AppDelegate.h"
#include "app/LoadingScene.h"
#include "app/StateDump.h"
#include "app/WelcomeScene.h"
#include "data/ConfigXml.h"
#include "data/GameData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "game/GameTestFixture.h"
#include "map/LevelScene.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sstream>

namespace {

// A fresh process on an empty save directory, with a fixed clock and the recording audio backend;
// no asset pack on the search paths.
class AppDelegateTest : public GameTestFixture {
protected:
    // The app's last save has to happen before the base fixture resets ConfigXml.
    void TearDown() override {
        quit();
        GameTestFixture::TearDown();
    }

    // The end of the program as the desktop host runs it: the app's last save, then the reset of the
    // engine (which forgets the game's state), and only then the app object goes away.
    void quit() {
        // app is null when a test has already quit or has not launched yet; then the director's
        // reset is what remains to do.
        if (app) app->applicationWillTerminate();
        tk::Director::reset();
        app.reset();
    }

    void launch() {
        app = createApplication();
        // A failed assertion here leaves launch() but not the test that called it, which goes on
        // with its next line.
        ASSERT_TRUE(app->applicationDidFinishLaunching());
    }
    // Frames of 1/60 s with the fake clock moving along, as the headless host runs them.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so run(1.0 / 60) is one frame. Three frames make
        // 16666 + 2 x 16667 = 50000 microseconds, so run(0.1) is exactly 0.1 s.
        int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            tk::Micros dt = (i % 3 == 0) ? 16666 : 16667;
            tk::Clock::getInstance().advance(dt);
            tk::Director::getInstance()->mainLoop(dt);
        }
    }
    // The title is a child of the running scene, not the scene itself. Null means that no scene
    // runs or that another screen is up.
    WelcomeScene* title() const {
        auto* scene = tk::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (auto& c : scene->getChildren())
            if (auto* w = dynamic_cast<WelcomeScene*>(c.get())) return w;
        return nullptr;
    }
    // The same tag is used on two levels: the title's child with it is a menu, and that menu's
    // child with it is the item. Null also stands for a button the title left out, as with
    // kMoreGameTag.
    tk::MenuItem* button(int tag) const {
        auto* menu = title() ? title()->getChildByTag(tag) : nullptr;
        return menu ? menu->getChildByTag<tk::MenuItem>(tag) : nullptr;
    }
    std::vector<std::string> corruptFiles() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().find(".corrupt.") != std::string::npos) out.push_back(e.path());
        return out;
    }

    std::unique_ptr<tk::Application> app;
};

TEST_F(AppDelegateTest, LaunchShowsTheTitleAndLoadsTheFreshSave) {
    launch();
    auto* director = tk::Director::getInstance();
    EXPECT_EQ(director->getDesignResolutionSize(), tk::Size(640, 1385));
    EXPECT_FLOAT_EQ(director->getAnimationInterval(), 1.0f / 60);
    run(0.1);
    ASSERT_NE(title(), nullptr);
    auto* gd = GameData::getInstance();
    EXPECT_TRUE(gd->dataLoaded);
    EXPECT_EQ(gd->power, 15);
    EXPECT_EQ(gd->language, 1);
    EXPECT_EQ(gd->topInset, 50); // 1080 x 2340 is taller than 2 : 1
    ASSERT_NE(button(WelcomeScene::kStartTag), nullptr);
    EXPECT_TRUE(button(WelcomeScene::kStartTag)->isEnabled());
    EXPECT_NE(button(WelcomeScene::kSettingTag), nullptr);
    EXPECT_EQ(button(WelcomeScene::kMoreGameTag), nullptr); // stageCount 1
    EXPECT_NE(title()->getChildByTag(WelcomeScene::kLogoTag), nullptr);
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    EXPECT_EQ(audio->musicFile(), "mp3/music_bg_normal.mp3");
    EXPECT_TRUE(std::filesystem::exists(savePath()));
}

TEST_F(AppDelegateTest, MoreGamesAppearsOnceThreeStagesHaveStars) {
    ConfigXml::getProp("ABCD", "AAA");
    for (const char* key : {"LLL_1_1", "LLL_1_2", "LLL_1_3"}) ConfigXml::setProp("ABCD", key, "1", false);
    ConfigXml::setProp("ABCD", "AAA", "2", false);
    ConfigXml::setProp("ABCD", "CCC", "4", false);
    // Forgets the values held in memory, so the launch has to find them in the save.
    ConfigXml::reset();
    launch();
    run(0.1);
    EXPECT_EQ(GameData::getInstance()->stageCount, 4);
    EXPECT_NE(button(WelcomeScene::kMoreGameTag), nullptr);
}

TEST_F(AppDelegateTest, BackgroundBeforeTheSaveIsLoadedSavesNothing) {
    // The host may send the app to the background before the title has read the save.
    app = createApplication();
    // applicationDidFinishLaunching() has not been called, so there is no title yet that could
    // have read a save.
    app->applicationDidEnterBackground();
    EXPECT_FALSE(GameData::getInstance()->dataLoaded);
    EXPECT_FALSE(std::filesystem::exists(savePath()));
    quit(); // nor does the program's end wipe the currencies of a save it never read
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(AppDelegateTest, QuittingBeforeLoadKeepsTheSavedCurrencies) {
    ConfigXml::getProp("ABCD", "AAA");
    ConfigXml::setProp("ABCD", "DDD", "4321", false);
    ConfigXml::reset();
    launch();
    // No frame runs between launch and quit, so GameData has not taken over the 4321; writing out
    // its own money would replace the saved value.
    quit();
    EXPECT_EQ(ConfigXml::getProp("ABCD", "DDD"), 4321);
}

// A spend in memory (a capsule draw: coins down, the capsule written) then every way out: the next
// launch finds the coins spent and the capsule owned.
TEST_F(AppDelegateTest, EveryWayOutSavesTheSpendWithWhatItBought) {
    const char* ways[] = {"quit", "back key on the title", "background then killed"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        // No app is left from an earlier pass, so this just resets the director. Wiping the
        // directory then keeps the previous pass's spend out of this one.
        quit();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ConfigXml::setProp("ABCD", "DDD", "2500", false);
        ConfigXml::reset();
        launch();
        run(0.1);
        auto* gd = GameData::getInstance();
        ASSERT_EQ(gd->money, 2500u);
        // No run() follows the spend, so no frame can commit it: the way out itself has to write
        // both the money, changed in GameData, and the capsule, set in ConfigXml.
        gd->money -= 500;
        ConfigXml::setProp("ABCD", "AQQ_7", "1", false);
        std::string w = way;
        if (w == "quit") {
            quit();
        } else if (w == "back key on the title") {
            tk::Director::getInstance()->getEventDispatcher()->dispatchKey(tk::KeyCode::BACK, true);
            tk::Director::getInstance()->getEventDispatcher()->dispatchKey(tk::KeyCode::BACK, false);
            EXPECT_TRUE(tk::Director::getInstance()->isEnded());
        } else {
            app->applicationDidEnterBackground();
        }
        // What is on disk now is all the next launch gets.
        ConfigXml::reset();
        GameData::reset();
        // Loads without a launch, after both singletons were emptied, so 2500 - 500 = 2000 and the
        // capsule can come from the file alone.
        ASSERT_TRUE(GameData::getInstance()->loadFromSave());
        EXPECT_EQ(GameData::getInstance()->money, 2000u);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "AQQ_7"), 1);
        ConfigXml::reset();
        GameData::reset();
        tk::Director::reset(); // the process is gone: its object writes nothing more
        app.reset();
    }
}

TEST_F(AppDelegateTest, EveryFrameThatChangedTheSaveCommitsItOnce) {
    launch();
    run(0.1);
    // The launch has already written the save, so commits are counted from here.
    const uint64_t before = ConfigXml::commitCount();
    run(0.5); // nothing changes: nothing is written
    EXPECT_EQ(ConfigXml::commitCount(), before);
    auto* gd = GameData::getInstance();
    // One change sits in GameData and the other in ConfigXml, yet the single frame below has to
    // write them together: a commit for each would give before + 2.
    gd->cash += 3;
    ConfigXml::setProp("ABCD", "LLL_1_1", "3", false);
    run(1.0 / 60);
    EXPECT_EQ(ConfigXml::commitCount(), before + 1);
    EXPECT_FALSE(ConfigXml::updata);
    std::string text = slurp(savePath());
    // The file holds values in the form ConfigXml::save() gives them, so the text to look for is
    // built with it. EEE being 3 also means that a fresh save starts with no cash.
    EXPECT_NE(text.find("EEE=\"" + ConfigXml::save("3") + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("LLL_1_1=\"" + ConfigXml::save("3") + "\""), std::string::npos) << text;
}

TEST_F(AppDelegateTest, BackgroundSavesPowerAndForegroundCreditsTheAbsence) {
    launch();
    run(0.1);
    auto* gd = GameData::getInstance();
    gd->power = 14;
    ASSERT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    // Empties the list of started sounds, so the check after the return sees new starts and not
    // the title music's first one.
    tk::AudioEngine::getInstance().takeStarted();
    app->applicationDidEnterBackground();
    EXPECT_TRUE(tk::Director::getInstance()->isPaused());
    EXPECT_FALSE(tk::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Paused);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 14);
    uint32_t timer = gd->powerTimer;

    // 1000 s in microseconds. The main loop does not run meanwhile, so the time that shows up in
    // powerTimer is added by the foreground call.
    tk::Clock::getInstance().advance(1000'000'000);
    app->applicationWillEnterForeground();
    EXPECT_FALSE(tk::Director::getInstance()->isPaused());
    EXPECT_TRUE(tk::Director::getInstance()->isAnimating());
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    for (const auto& e : tk::AudioEngine::getInstance().takeStarted())
        EXPECT_NE(e.kind, "music") << "the title music goes on where it stopped, not from the start";
    EXPECT_EQ(gd->powerTimer, timer + 1000);
    // At 300 s a point the timer now holds enough for three, but power stops at its maximum of 15
    // and the time left over is dropped.
    run(1.0); // the power clock's next tick
    EXPECT_EQ(gd->power, 15);
    EXPECT_EQ(gd->powerTimer, 0u);
}

TEST_F(AppDelegateTest, ForegroundWithThePausePanelOpenStaysPausedAndSilent) {
    launch();
    run(0.1);
    // A shift scene whose shift layer (103) holds the pause panel (2001).
    for (bool panel : {true, false}) {
        SCOPED_TRACE(panel ? "pause panel open" : "no pause panel");
        auto scene = tk::Scene::create();
        auto shift = tk::Layer::create();
        if (panel) shift->addChild(tk::Layer::create(), 10, 2001);
        // The last argument is the tag. The panel is a child of the shift layer and not of the
        // scene, so it is reached by way of 103 and then 2001.
        scene->addChild(shift, 0, 103);
        tk::Director::getInstance()->replaceScene(scene);
        run(0.1);
        app->applicationDidEnterBackground();
        app->applicationWillEnterForeground();
        EXPECT_TRUE(tk::Director::getInstance()->isAnimating());
        // The main loop is started again in both passes; the panel decides whether the director's
        // pause and the silence outlast the return.
        EXPECT_EQ(tk::Director::getInstance()->isPaused(), panel);
        EXPECT_EQ(audio->musicState() == tk::HeadlessAudioBackend::MusicState::Playing, !panel);
    }
}

TEST_F(AppDelegateTest, BackKeyOnTheTitleSavesPowerAndEnds) {
    launch();
    run(0.1);
    GameData::getInstance()->power = 9;
    tk::Director::getInstance()->getEventDispatcher()->dispatchKey(tk::KeyCode::BACK, true);
    tk::Director::getInstance()->getEventDispatcher()->dispatchKey(tk::KeyCode::BACK, false);
    run(1.0 / 60);
    EXPECT_TRUE(tk::Director::getInstance()->isEnded());
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 9);
}

TEST_F(AppDelegateTest, StartLeadsThroughLoadingToThePushedMap) {
    launch();
    run(0.1);
    ASSERT_NE(button(WelcomeScene::kStartTag), nullptr);
    button(WelcomeScene::kStartTag)->activate();
    run(0.1);
    auto* director = tk::Director::getInstance();
    auto* scene = director->getRunningScene();
    ASSERT_NE(scene, nullptr);
    LoadingScene* loading = nullptr;
    for (auto& c : scene->getChildren())
        if (auto* l = dynamic_cast<LoadingScene*>(c.get())) loading = l;
    ASSERT_NE(loading, nullptr);
    // Holds a reference because loading is read again after more frames, in which the scene may
    // change and release it.
    tk::RefPtr<LoadingScene> keep(loading);
    // Together with the 0.1 s above this makes 0.9 s. The next 0.5 s reach 1.4 s, past the first
    // wait, with the textures in but the map not yet pushed; that has happened by 2.5 s.
    run(0.8);
    EXPECT_EQ(loading->texturesLoaded(), 0); // still in the first 1 s wait
    run(0.5);
    EXPECT_EQ(loading->texturesLoaded(), LoadingScene::kTextureCount);
    EXPECT_EQ(director->getSceneCount(), 1u);
    run(1.1);
    EXPECT_EQ(director->getSceneCount(), 2u); // pushed, the loading scene stays underneath
    ASSERT_EQ(director->getRunningScene()->getTag(), LevelScene::kSceneTag);
    EXPECT_NE(director->getRunningScene()->getChildByTag(LevelScene::kLayerTag), nullptr);
    std::set<std::string> preloaded = audio->preloaded();
    EXPECT_EQ(preloaded.size(), 30u);
    EXPECT_TRUE(preloaded.count("mp3/sound_zpzd.mp3"));
}

TEST_F(AppDelegateTest, ThePowerClockTicksOncePerSecondOnTheTitle) {
    ConfigXml::getProp("ABCD", "AAA");
    ConfigXml::setProp("ABCD", "FFF", "10", false);
    ConfigXml::setProp("ABCD", "JJJ", "290", false);
    ConfigXml::reset();
    launch();
    run(0.1); // the load's own first tick: 291
    auto* gd = GameData::getInstance();
    EXPECT_EQ(gd->powerTimer, 291u);
    // At 8.95 s the timer is 291 + 8 = 299, one short of a point. The 2 s after that bring two
    // ticks: the first makes 300, which becomes power 11 and a timer of 0, and the second leaves
    // 1.
    run(8.85); // eight more ticks
    EXPECT_EQ(gd->powerTimer, 299u);
    EXPECT_EQ(gd->power, 10);
    run(2.0);
    EXPECT_EQ(gd->power, 11);
    EXPECT_EQ(gd->powerTimer, 1u);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 11);
}

TEST_F(AppDelegateTest, StateDumpNamesEveryFieldAndTheSavePath) {
    launch();
    run(0.1);
    std::string json = dumpGameState();
    // The names are searched with their quotes, so a longer name that contains one does not match.
    // The currentMusic entry also fixes the value and the space after the colon.
    for (const char* name : {"\"money\"", "\"powerTimerSec\"", "\"guestInterval\"", "\"returnLayer\"",
                             "\"gameMode\"", "\"videoRewardPending\"", "\"starVec\"", "\"musicOn\"",
                             "\"currentMusic\": \"mp3/music_bg_normal.mp3\"", "\"savePath\""})
        EXPECT_NE(json.find(name), std::string::npos) << name;
    EXPECT_NE(json.find(savePath()), std::string::npos);
    // The content arrays too, element for element.
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError());
    auto* gd = GameData::getInstance();
    struct Array {
        const char* name;
        size_t size;
    };
    for (const Array& a :
         {Array{"needFoodVec", gd->needFoodVec.size()}, Array{"cookMenuVec", gd->cookMenuVec.size()},
          Array{"levelFoodVec", gd->levelFoodVec.size()}, Array{"upgradeVec", gd->upgradeVec.size()},
          Array{"finishVec", gd->finishVec.size()}, Array{"foodMenuVec", gd->foodMenuVec.size()},
          Array{"ndPoolA", gd->ndPoolA.size()}, Array{"ndPoolB", gd->ndPoolB.size()},
          Array{"upFoodVec", gd->upFoodVec.size()}, Array{"bkVec", gd->bkVec.size()}}) {
        // HasMember() goes first because rapidjson's operator[] asserts on a missing name.
        ASSERT_TRUE(doc.HasMember(a.name) && doc[a.name].IsArray()) << a.name;
        EXPECT_EQ(doc[a.name].Size(), a.size) << a.name;
    }
    EXPECT_FALSE(gd->ndPoolA.empty());
    // The entries keep no common shape in the dump: ndPoolA is a list of ids, finishVec an array
    // of arrays.
    EXPECT_EQ(doc["ndPoolA"][0].GetInt(), gd->ndPoolA[0].id);
    ASSERT_FALSE(gd->finishVec.empty());
    EXPECT_EQ(doc["finishVec"][0].Size(), gd->finishVec[0].size());
}

TEST_F(AppDelegateTest, ASaveWithoutTheDefaultsMarkerStillGetsItsButtons) {
    // A save cut short after its first values: money kept, the absent defaults and the marker added.
    {
        // Written by hand so that money and power are its only entries. The stream's scope ends
        // before launch(), which closes the file in time to be read.
        std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n    <ABCD DDD=\""
            << ConfigXml::save("777") << "\" FFF=\"" << ConfigXml::save("4") << "\"/>\n</config>\n";
    }
    launch();
    run(0.1);
    ASSERT_NE(button(WelcomeScene::kStartTag), nullptr);
    EXPECT_TRUE(button(WelcomeScene::kStartTag)->isEnabled());
    EXPECT_NE(button(WelcomeScene::kSettingTag), nullptr);
    auto* gd = GameData::getInstance();
    EXPECT_TRUE(gd->dataLoaded);
    EXPECT_EQ(gd->money, 777u);
    EXPECT_EQ(gd->power, 4); // a saved value is never replaced by its default
    EXPECT_EQ(gd->powerMax, 15);
    EXPECT_EQ(gd->levelMax, 1);
    EXPECT_EQ(ConfigXml::getProp("BCDE", "FFFF"), 1);
    // A save that parses but lacks entries is filled up, not set aside as damaged.
    EXPECT_TRUE(corruptFiles().empty());
}

class DamagedSaveTitle : public AppDelegateTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedSaveTitle, StillReachesAWorkingTitle) {
    std::string bytes = GetParam();
    // A const char* parameter ends at its first zero byte, so this case is passed by name and its
    // 300 zero bytes are built here.
    if (bytes == "NUL") bytes = std::string(300, '\0');
    {
        std::ofstream out(savePath(), std::ios::binary);
        out << bytes;
    }
    launch();
    run(0.1);
    ASSERT_NE(button(WelcomeScene::kStartTag), nullptr);
    EXPECT_TRUE(button(WelcomeScene::kStartTag)->isEnabled());
    EXPECT_EQ(GameData::getInstance()->power, 15);
    // The damaged file must be kept under exactly one .corrupt. name with its bytes unchanged,
    // while the title runs on a new save with the default power of 15.
    auto aside = corruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(slurp(aside[0]), bytes);
}

// The last kind is well-formed XML with another root than config, so parsing without an error is
// not enough for a save to be accepted.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedSaveTitle,
                         ::testing::Values("", "<?xml version=\"1.0\"?>\n<config>\n    <ABCD AAA=\"8\"",
                                           "NUL", "random bytes \x01\x02\xff",
                                           "<?xml version=\"1.0\"?><root/>"));

} // namespace

// A welcome sheet whose frames carry the packer's folder prefix: the title still shows (from the
// standalone pictures) but every frame it looked up and missed is logged and counted.
TEST_F(AppDelegateTest, TitleFramesMissingFromTheSheetAreCountedThoughPicturesStandIn) {
    auto& files = tk::FileUtils::getInstance();
    auto paths = files.getSearchPaths();
    const std::string pack = std::string(TAVOK_BINARY_DIR) + "/assets";
    files.setSearchPaths({pack});
    std::filesystem::path art = dir / "art";
    std::filesystem::create_directories(art / "pvr");
    std::string plist = slurp(files.fullPathForFilename("pvr/welcome.plist"));
    // Puts the folder into the keys that end in .png, so welcome_bg.png becomes
    // welcome/welcome_bg.png, and leaves other keys alone. The search resumes 5 characters on,
    // past the opening tag just handled; without that step it would find the same tag again
    // without end.
    for (size_t at = plist.find("<key>"); at != std::string::npos; at = plist.find("<key>", at + 5)) {
        size_t end = plist.find("</key>", at);
        if (plist.compare(end - 4, 4, ".png") == 0) plist.insert(at + 5, "welcome/");
    }
    std::ofstream(art / "pvr/welcome.plist", std::ios::binary) << plist;
    std::filesystem::copy_file(files.fullPathForFilename("pvr/welcome.pvr.ccz"), art / "pvr/welcome.pvr.ccz");
    // The art directory comes first, so its welcome sheet hides the pack's, while files it lacks
    // are still found in the pack.
    files.setSearchPaths({art.string(), pack});
    tk::resetAssetErrors();
    launch();
    run(0.1);
    // Put back ahead of the assertions, since a failing ASSERT_NE returns from the test at once.
    files.setSearchPaths(paths);
    ASSERT_NE(title(), nullptr);
    ASSERT_NE(title()->getChildByTag(WelcomeScene::kLogoTag), nullptr);
    // the logo, the background (the start button) and the settings button with its label
    EXPECT_EQ(tk::assetErrorCount(), 4);
    tk::resetAssetErrors();
}
