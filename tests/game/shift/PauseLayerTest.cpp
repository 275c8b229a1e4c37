/*
 * Checks the pause menu at two levels: the rule that turns real seconds spent standing still into
 * power points, called directly, and the menu itself, opened by taps in a running shift. The
 * helpers carry the flow: playing() starts a shift, open() taps the pause button and waits for the
 * slide, press() taps one of the menu's buttons and run() steps frames. Wall time moves separately
 * through wallClock(), so a test can let minutes pass without a frame. Player state, sound
 * switches and saved values are shared singletons, so tests that compare power write it first.
 */
#include "shift/PauseLayer.h"
#include "ShiftFixture.h"
#include "app/AppDelegate.h"
#include "engine/scene/Menu.h"
#include "map/LevelScene.h"

#include <memory>

namespace {

// The open time is added to the timer, whole blocks of 300 s are taken off, and each block gives
// one point until powerMax. With 250 s on the timer and 100 s open, 350 s make one block: power
// goes from 5 to 6 and 50 s stay on the timer.
TEST(PauseRulesTest, StillTimeBecomesAPointPerWholeFiveMinutesBelowTheCap) {
    struct Case {
        const char* what;
        int32_t power, powerMax;
        uint32_t timer, openedAt, now;
        int32_t wantPower;
        // wantBlocks counts the blocks used up, not the points given: 900 s at power 14 of 15
        // return 3 though only one point fits.
        uint32_t wantTimer, wantBlocks;
    } cases[] = {
        {"ten minutes open", 5, 15, 0, 1000, 1600, 7, 0, 2},
        {"the timer's own seconds count", 5, 15, 250, 1000, 1100, 6, 50, 1},
        {"less than a block", 5, 15, 0, 1000, 1299, 5, 299, 0},
        {"the cap stops the points, the time is used up", 14, 15, 0, 1000, 1900, 15, 0, 3},
        {"at the cap", 15, 15, 10, 1000, 1700, 15, 110, 2},
        {"above the cap from a reward", 20, 15, 0, 1000, 1600, 20, 0, 2},
        {"nothing passed", 5, 15, 40, 1000, 1000, 5, 40, 0},
        {"a clock that went back credits nothing", 5, 15, 40, 2000, 1000, 5, 40, 0},
        {"a wrap of the stamp credits nothing", 5, 15, 40, kPowerStampWrap - 100, 200, 5, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PowerState s;
        s.power = c.power;
        s.powerMax = c.powerMax;
        s.powerTimer = c.timer;
        EXPECT_EQ(creditStillTime(s, c.openedAt, c.now), c.wantBlocks);
        EXPECT_EQ(s.power, c.wantPower);
        EXPECT_EQ(s.powerMax, c.powerMax);
        EXPECT_EQ(s.powerTimer, c.wantTimer);
    }
}

// The pause menu inside a real shift, opened and left through real taps.
class PauseLayerTest : public ShiftFixture {
protected:
    static tk::Vec2 centre(const tk::Node* n) {
        const auto& s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Both phases go out with the same touch id and point and no frame between them. The button's
    // action has run when this returns, so a test can check state straight after a tap, before any
    // slide or scene change has moved on.
    static void tap(tk::Vec2 p) {
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 1, p);
        d->dispatchTouch(tk::TouchPhase::Ended, 1, p);
    }
    static bool contains(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    // A level-2 shift under way, a guest seated.
    GameScene* playing() {
        auto* s = start(2, 1);
        run(1.6);
        return s;
    }
    // The menu and the item inside it carry the same tag, hence the two lookups. Call it only
    // while a shift is running; pause() below also answers null without one.
    static tk::Node* pauseButton() {
        auto* menu = shift()->getTopLayer()->getChildByTag(GameScene::kPauseTag);
        return menu ? menu->getChildByTag(GameScene::kPauseTag) : nullptr;
    }
    static PauseLayer* pause() {
        auto* s = shift();
        return s ? s->getChildByTag<PauseLayer>(GameScene::kPauseLayerTag) : nullptr;
    }
    // Taps the pause button and lets the menu slide in.
    PauseLayer* open() {
        // The function returns a pointer, so ASSERT_NE, which needs a void function, cannot be
        // used here. A missing button is recorded as a failure and null goes back for the caller
        // to assert on.
        tk::Node* b = pauseButton();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        tap(centre(b));
        run(0.5);
        return pause();
    }
    static tk::Node* button(PauseLayer* p, int tag) {
        // The type check keeps out other children that might carry the same number as their tag;
        // the tappable item sits inside the menu under that tag again.
        for (const auto& c : p->content()->getChildren())
            if (dynamic_cast<tk::Menu*>(c.get()) && c->getTag() == tag) return c->getChildByTag(tag);
        return nullptr;
    }
    void press(PauseLayer* p, int tag) {
        tk::Node* b = button(p, tag);
        ASSERT_NE(b, nullptr) << tag;
        tap(centre(b));
    }
    // Wall time passing while no frame runs (the game stands still, or the app is away).
    static void wallClock(int seconds) { tk::Clock::getInstance().advance(int64_t(seconds) * 1'000'000); }
    static uint32_t stamp() { return powerStamp(tk::Clock::getInstance().nowSeconds()); }
    static bool musicPlaying(tk::HeadlessAudioBackend* a) {
        return a->musicState() == tk::HeadlessAudioBackend::MusicState::Playing;
    }
};

TEST_F(PauseLayerTest, OpensOverTheShiftAndHoldsClockGuestsAndSound) {
    auto* s = playing();
    ASSERT_FALSE(s->state().seatedGuests.empty());
    // Keeps a reference, so the guest's patience can still be read should the guest leave the
    // seated list meanwhile.
    tk::RefPtr<Guest> g = s->state().seatedGuests[0];
    sounds();
    auto* p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(contains(sounds(), "mp3/sound_djyx.mp3"));
    EXPECT_EQ(p->getLocalZOrder(), PauseLayer::kZOrder);
    EXPECT_FLOAT_EQ(p->content()->getPositionY(), 0) << "slid in";
    EXPECT_TRUE(p->holdsGame());
    EXPECT_TRUE(tk::Director::getInstance()->isPaused());
    EXPECT_FALSE(musicPlaying(audio));
    for (int tag : {PauseLayer::kMusicTag, PauseLayer::kSoundTag, PauseLayer::kReplayTag,
                    PauseLayer::kQuitTag, PauseLayer::kCloseTag})
        EXPECT_NE(button(p, tag), nullptr) << tag;
    ASSERT_NE(p->musicToggle, nullptr);
    ASSERT_NE(p->soundToggle, nullptr);
    // Index 0 is the switch in its on position, 1 is off.
    EXPECT_EQ(p->musicToggle->getSelectedIndex(), 0u) << "music on";
    EXPECT_EQ(p->soundToggle->getSelectedIndex(), 0u) << "sound on";

    const int clock = GameScene::gTime;
    const int patience = g->patience;
    const size_t guests = s->state().seatedGuests.size();
    // Thirty seconds of frames would take about 30 off both the clock and the patience if the
    // shift were not held, since each loses one a second when it runs.
    run(30);
    EXPECT_EQ(GameScene::gTime, clock);
    EXPECT_EQ(g->patience, patience);
    EXPECT_EQ(s->state().seatedGuests.size(), guests);
    // The shift underneath takes no tap, the pause button included.
    tap(centre(pauseButton()));
    run(0.1);
    EXPECT_EQ(pause(), p);

    // Empties the list of started sounds, so the loop below sees only what closing starts. A
    // resumed track makes no new start, a replayed one would.
    tk::AudioEngine::getInstance().takeStarted();
    press(p, PauseLayer::kCloseTag);
    EXPECT_FALSE(tk::Director::getInstance()->isPaused());
    EXPECT_TRUE(musicPlaying(audio));
    for (const auto& e : tk::AudioEngine::getInstance().takeStarted())
        EXPECT_NE(e.kind, "music") << "the shift's music goes on where it stopped";
    EXPECT_EQ(audio->musicFile(), "mp3/music_bg_game.mp3");
    run(0.5);
    EXPECT_EQ(pause(), nullptr) << "slid out and removed";
    EXPECT_EQ(childOf<PauseLayer>(s), nullptr);
    // Both go on from where they stood: at most one step in the half second of the slide.
    EXPECT_GE(GameScene::gTime, clock - 1);
    EXPECT_GE(g->patience, patience - 1);
    const int resumedClock = GameScene::gTime, resumedPatience = g->patience;
    run(2);
    EXPECT_EQ(GameScene::gTime, resumedClock - 2);
    EXPECT_EQ(g->patience, resumedPatience - 2);
}

TEST_F(PauseLayerTest, TheSwitchesSaveTheirKeysAndObeyTheSoundData) {
    struct Case {
        int tag;
        const char* key;
        bool SoundData::*on;
    } cases[] = {{PauseLayer::kMusicTag, "RRR", &SoundData::musicOn},
                 {PauseLayer::kSoundTag, "SSS", &SoundData::soundOn}};
    auto* sd = SoundData::getInstance();
    playing();
    auto* p = open();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto* toggle = c.tag == PauseLayer::kMusicTag ? p->musicToggle : p->soundToggle;
        press(p, c.tag);
        EXPECT_EQ(toggle->getSelectedIndex(), 1u);
        EXPECT_FALSE(sd->*c.on);
        // The saved value is the reverse of the flag: 1 means off and 0 means on.
        EXPECT_EQ(ConfigXml::getProp("ABCD", c.key), 1);
        press(p, c.tag);
        EXPECT_EQ(toggle->getSelectedIndex(), 0u);
        EXPECT_TRUE(sd->*c.on);
        EXPECT_EQ(ConfigXml::getProp("ABCD", c.key), 0);
    }
    // Music switched on again inside the menu plays the shift's track.
    EXPECT_TRUE(musicPlaying(audio));
    EXPECT_EQ(audio->musicFile(), "mp3/music_bg_game.mp3");
    // With sound off no effect plays, not even the click.
    press(p, PauseLayer::kSoundTag);
    sounds();
    press(p, PauseLayer::kMusicTag);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(musicPlaying(audio));
    EXPECT_TRUE(tk::Director::getInstance()->isPaused()) << "the switches leave the game held";
}

TEST_F(PauseLayerTest, MusicSwitchedOffStaysOffInTheNextShiftAndTheMenuOpensShowingIt) {
    playing();
    auto* p = open();
    ASSERT_NE(p, nullptr);
    press(p, PauseLayer::kMusicTag);
    press(p, PauseLayer::kCloseTag);
    run(0.5);
    EXPECT_FALSE(musicPlaying(audio));
    // What the next process reads: the switch from the save.
    SoundData::reset();
    SoundData::getInstance()->loadSwitches();
    EXPECT_FALSE(SoundData::getInstance()->musicOn);
    playing();
    EXPECT_FALSE(musicPlaying(audio));
    p = open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->musicToggle->getSelectedIndex(), 1u);
    EXPECT_EQ(p->soundToggle->getSelectedIndex(), 0u);
    // Music was off when this shift began, so there is no stopped track to go on with; the switch
    // has to start the shift's own file.
    press(p, PauseLayer::kMusicTag);
    EXPECT_TRUE(musicPlaying(audio));
    EXPECT_EQ(audio->musicFile(), "mp3/music_bg_game.mp3");
}

// Three points buy a replay: 3 leaves 0 and 7 leaves 4. With 2 or 0 nothing is taken and the same
// button leads to the map instead.
TEST_F(PauseLayerTest, ReplayCostsThreePowerAndRestartsTheStageOrLeadsToTheMapWithoutIt) {
    struct Case {
        int32_t power;
        bool replays;
        int32_t left;
    } cases[] = {{3, true, 0}, {7, true, 4}, {2, false, 2}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        auto* s = start(3, 2);
        run(1.6);
        auto* gd = GameData::getInstance();
        gd->power = c.power;
        // An empty timer keeps the short run from completing a five-minute block, which would add
        // a point and spoil the expected remainder.
        gd->powerTimer = 0;
        gd->shiftMoney = 40;
        auto* p = open();
        ASSERT_NE(p, nullptr);
        press(p, PauseLayer::kReplayTag);
        press(p, PauseLayer::kReplayTag); // a second tap before the scene changes charges nothing
        EXPECT_FALSE(tk::Director::getInstance()->isPaused());
        run(1.0 / 60);
        EXPECT_EQ(gd->power, c.left);
        EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), c.left);
        auto* scene = tk::Director::getInstance()->getRunningScene();
        ASSERT_NE(scene, nullptr);
        if (c.replays) {
            auto* again = shift();
            ASSERT_NE(again, nullptr);
            EXPECT_NE(again, s);
            EXPECT_EQ(gd->level, 3);
            EXPECT_EQ(gd->stage, 2);
            EXPECT_EQ(gd->shiftMoney, 0) << "the abandoned shift's coins are not kept";
            EXPECT_EQ(GameScene::gTime, 70);
            EXPECT_TRUE(musicPlaying(audio));
        } else {
            EXPECT_EQ(shift(), nullptr);
            EXPECT_NE(scene->getChildByTag(LevelScene::kLayerTag), nullptr);
        }
    }
}

TEST_F(PauseLayerTest, QuitLeadsToTheMapWithoutGivingThePowerBack) {
    playing();
    auto* gd = GameData::getInstance();
    gd->power = 6;
    gd->powerTimer = 0;
    const uint32_t money = gd->money;
    gd->shiftMoney = 50;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    press(p, PauseLayer::kQuitTag);
    EXPECT_FALSE(tk::Director::getInstance()->isPaused());
    run(1.0 / 60);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(scene->getChildByTag(LevelScene::kLayerTag), nullptr);
    EXPECT_EQ(shift(), nullptr);
    EXPECT_EQ(gd->power, 6);
    EXPECT_EQ(gd->money, money) << "the shift's coins are not credited";
}

TEST_F(PauseLayerTest, TheRealTimeTheMenuWasOpenIsCreditedOnce) {
    playing();
    auto* gd = GameData::getInstance();
    gd->power = 10;
    gd->powerTimer = 0;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    const uint32_t timer = gd->powerTimer; // what the power clock counted before the menu held it
    wallClock(600);
    run(1); // held frames: the power clock stands still, the wall clock does not
    // 600 s by hand and 1 s of frames make 601; the bound of 602 allows for the fractions of a
    // second around whole-second stamps.
    const uint32_t still = stamp() - p->openedAt;
    EXPECT_GE(still, 601u);
    EXPECT_LE(still, 602u);
    press(p, PauseLayer::kCloseTag);
    EXPECT_EQ(gd->power, 12) << "ten minutes: two points";
    // Two blocks of 300 s are gone; for still = 601 the timer stands 1 s higher than at opening.
    EXPECT_EQ(gd->powerTimer, timer + still - 600);
    EXPECT_EQ(ConfigXml::getProp("ABCD", "FFF"), 12) << "the points reach the save";
    run(0.5);
    // Opened and closed again at once: the ten minutes are not counted a second time.
    const uint32_t after = gd->powerTimer;
    p = open();
    ASSERT_NE(p, nullptr);
    press(p, PauseLayer::kCloseTag);
    EXPECT_EQ(gd->power, 12);
    EXPECT_LE(gd->powerTimer, after + 1);
}

TEST_F(PauseLayerTest, AwayWithTheMenuOpenStaysHeldAndCreditsTheAbsenceOnce) {
    auto app = createApplication();
    playing();
    auto* gd = GameData::getInstance();
    gd->power = 10;
    gd->powerTimer = 0;
    auto* p = open();
    ASSERT_NE(p, nullptr);
    const uint32_t timer = gd->powerTimer;
    wallClock(200);
    app->applicationDidEnterBackground();
    wallClock(400);
    app->applicationWillEnterForeground();
    EXPECT_TRUE(tk::Director::getInstance()->isPaused()) << "back with the menu open: still held";
    EXPECT_FALSE(musicPlaying(audio));
    EXPECT_EQ(pause(), p);
    wallClock(100);
    run(1);
    press(p, PauseLayer::kCloseTag);
    // About 700 s in all: two points and the rest toward the next, not the 1100 s and three points a
    // double count of the absence would give.
    EXPECT_EQ(gd->power, 12);
    // 200, 400 and 100 s by hand plus 1 s of frames make 701; less 600 for the two points leaves
    // 101, or 102 when the stamps fall across one more second.
    EXPECT_GE(gd->powerTimer, timer + 101);
    EXPECT_LE(gd->powerTimer, timer + 102);
    EXPECT_FALSE(tk::Director::getInstance()->isPaused());
}

TEST_F(PauseLayerTest, AwayWhileTheMenuSlidesInStillEndsHeldAndClosable) {
    auto app = createApplication();
    playing();
    tap(centre(pauseButton()));
    // One frame in, the menu exists but is still sliding and does not hold the game yet, so the
    // app leaves in the middle of the opening.
    run(1.0 / 60);
    auto* p = pause();
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->holdsGame());
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    // The return has to let the frames go on here: if it held the game already, the slide could
    // stop halfway and leave the buttons out of place.
    run(0.5);
    EXPECT_TRUE(p->holdsGame()) << "the slide finished";
    EXPECT_FLOAT_EQ(p->content()->getPositionY(), 0);
    EXPECT_TRUE(tk::Director::getInstance()->isPaused());
    press(p, PauseLayer::kCloseTag);
    // Away again while it slides out: the shift is not held by a menu on its way out.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_FALSE(tk::Director::getInstance()->isPaused());
    run(0.5);
    EXPECT_EQ(childOf<PauseLayer>(shift()), nullptr);
}

} // namespace
