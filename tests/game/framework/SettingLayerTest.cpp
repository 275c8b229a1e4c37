/*
 * Tests the settings panel on the real map, after checking the plain position and switch rules on
 * their own. A test stores its starting values with enterWith, opens the panel by touching the
 * map's button, and sends touches through the event dispatcher, so position and visibility matter
 * as they do for a player. Results are read back from the panel's toggles, from the SoundData and
 * GameData singletons and from the saved properties. enterWith has to run before open, because the
 * panel is looked up on the map it enters.
 */
#include "../map/MapFixture.h"

#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemToggle.h"
#include "framework/HintLayer.h"
#include "framework/ImageControl.h"
#include "framework/ScreenRegistry.h"
#include "framework/SettingLayer.h"
#include "framework/SettingRules.h"

#include <algorithm>

namespace {

// Each pair is checked in both directions, so position 2 has to give language 21 and language 21
// has to give position 2.
TEST(SettingRulesTest, PanelPositionsOfferFourLanguagesInOrder) {
    const std::pair<int, int> places[] = {{0, 0}, {1, 1}, {2, 21}, {3, 9}};
    for (const auto& [position, language] : places) {
        EXPECT_EQ(settingLanguage(position), language) << position;
        EXPECT_EQ(settingPosition(language), position) << language;
    }
    // The refused values overlap on purpose with the other scale: 21 is a language but no
    // position, 2 a position but no language. Mixing the two up gives -1 instead of a believable
    // number.
    for (int position : {-1, 4, 21}) EXPECT_EQ(settingLanguage(position), -1) << position;
    for (int language : {2, 5, -1, 22}) EXPECT_EQ(settingPosition(language), -1) << language;
}

// On is 0 and off is 1, the reverse of a usual flag. The toggles' selected index and the saved
// "RRR" and "SSS" values use the same sense.
TEST(SettingRulesTest, SwitchesReadZeroWhileOn) {
    EXPECT_EQ(switchState(true), 0);
    EXPECT_EQ(switchState(false), 1);
    EXPECT_STREQ(switchValue(true), "0");
    EXPECT_STREQ(switchValue(false), "1");
}

// The real map of a player past the tutorial, the panel registered as start-up registers it and the
// rating hint behind its tag.
class SettingLayerTest : public MapFixture {
protected:
    void SetUp() override {
        MapFixture::SetUp();
        registerSettingScreen();
        registered.push_back(SettingLayer::kKey);
        ScreenRegistry::add(HintLayer::kTag,
                            [](int type) -> tk::RefPtr<tk::Node> { return HintLayer::createHint(type); });
        registered.push_back(HintLayer::kTag);
        stand_in(LevelScene::kPreviewTag);
        ImageControl::initImageResourse(0); // the settings button, as the title loads it
    }
    // Writes fifteen level keys, LLL_1_1 to LLL_5_3, plus the language and both switches, before
    // entering the map so that the values are there when it loads. The switches are stored
    // inverted: music true writes 0.
    LevelScene* enterWith(int language, bool music = true, bool sound = true) {
        for (int l = 1; l <= 5; ++l)
            for (int st = 1; st <= 3; ++st)
                setKey(("LLL_" + std::to_string(l) + "_" + std::to_string(st)).c_str(), 3);
        setKey("CCC", 16);
        setKey("ADD", language);
        setKey("RRR", music ? 0 : 1);
        setKey("SSS", sound ? 0 : 1);
        return enter(6);
    }
    // Touches the middle of the node, with a frame after each phase so that the reaction has run
    // when tap returns. The ASSERTs leave this helper only: with a null or invisible node no touch
    // is sent, yet the calling test goes on.
    void tap(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(node->isVisible());
        const tk::Size s = node->getContentSize();
        const tk::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frame();
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
        frame();
    }
    // The counterpart of tap for an item that must not react. It demands that the node holding the
    // item's menu, two levels up, is hidden, then sends the same touch at the same place.
    void tapHidden(const tk::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_FALSE(node->getParent()->getParent()->isVisible());
        const tk::Size sz = node->getContentSize();
        const tk::Vec2 p = node->convertToWorldSpace({sz.width / 2, sz.height / 2});
        auto* d = tk::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(tk::TouchPhase::Began, 0, p);
        frame();
        d->dispatchTouch(tk::TouchPhase::Ended, 0, p);
        frame();
    }
    // An item counts when its parent is a Menu, so one nested inside another item is passed over
    // even if it carries the same tag.
    static tk::MenuItem* itemWithTag(tk::Node* root, int tag) {
        for (auto* it : all<tk::MenuItem>(root))
            if (it->getTag() == tag && it->getParent() && dynamic_cast<tk::Menu*>(it->getParent())) return it;
        return nullptr;
    }
    static tk::MenuItem* itemWithImage(tk::Node* root, const std::string& image) {
        for (auto* it : all<tk::MenuItem>(root))
            if (dynamic_cast<tk::Menu*>(it->getParent()) && imageOf(it) == image) return it;
        return nullptr;
    }
    // The map's settings button, as a player taps it.
    SettingLayer* open() {
        LevelScene* m = map();
        if (!m) return nullptr;
        tap(itemWithImage(m, "level_setting_btn.png"));
        // Gives the panel time to slide in; a tap aimed at a moving button could miss it.
        run(0.5);
        return panel();
    }
    // Null means no panel or more than one, so a non-null result also proves that the panel was
    // not opened twice.
    static SettingLayer* panel() {
        auto v = all<SettingLayer>(map());
        return v.size() == 1 ? v.front() : nullptr;
    }
    // One entry per position, where 1 is the marked language. Language 21 sits at position 2 and
    // reads {0, 0, 1, 0}. Here 1 means chosen, while on the two switches it means off.
    static std::vector<unsigned> marks(SettingLayer* s) {
        std::vector<unsigned> out;
        for (int i = 0; i < 4; ++i) out.push_back(s->languageToggle(i)->getSelectedIndex());
        return out;
    }
    static int saved(const char* key) { return ConfigXml::getProp("ABCD", key); }
    void markSounds() { soundMark = effectsPlayed().size(); }
    int played(const std::string& file) const {
        auto e = effectsPlayed();
        // Counts from the mark onward, so earlier sounds do not matter. The min keeps the start
        // inside the list if it is now shorter than when the mark was set.
        return int(std::count(e.begin() + std::ptrdiff_t(std::min(soundMark, e.size())), e.end(), file));
    }
    size_t soundMark = 0;
};

constexpr const char* kClick = "mp3/sound_djyx.mp3";

} // namespace

TEST_F(SettingLayerTest, TheMapButtonOpensAModalPanelWithTheSavedSwitchesAndLanguage) {
    enterWith(21, true, false);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getParent(), map());
    EXPECT_EQ(s->getLocalZOrder(), SettingLayer::kZ);
    EXPECT_EQ(s->musicToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(s->soundToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(marks(s), (std::vector<unsigned>{0, 0, 1, 0}));
    EXPECT_EQ(s->tip(), nullptr);
    EXPECT_EQ(s->chosenLanguage(), -1);
    EXPECT_EQ(all<tk::LayerColor>(s).size(), 1u); // dimmed once it arrived

    // Nothing under it takes a tap.
    tap(map()->levelButton(1));
    EXPECT_TRUE(made[LevelScene::kPreviewTag].empty());

    // A language the panel does not offer marks none.
    tap(itemWithTag(s, SettingLayer::kClose));
    run(0.5);
    EXPECT_EQ(panel(), nullptr);
    // Changed in memory and not in the saved file, which shows that a newly opened panel takes its
    // mark from GameData.
    GameData::getInstance()->language = 5;
    s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(marks(s), (std::vector<unsigned>{0, 0, 0, 0}));
}

TEST_F(SettingLayerTest, MusicOffStopsItAndOnStartsTheMapMusicAgain) {
    enterWith(1);
    SoundData::getInstance()->playMusic(SettingLayer::kMusicFile);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);

    markSounds();
    tap(s->musicToggle());
    EXPECT_EQ(s->musicToggle()->getSelectedIndex(), 1u);
    EXPECT_FALSE(SoundData::getInstance()->musicOn);
    EXPECT_EQ(saved("RRR"), 1);
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Stopped);
    // The music switch leaves effects alone, so its own tap is still heard.
    EXPECT_EQ(played(kClick), 1);
    // Music stays off for anyone else who asks for it.
    SoundData::getInstance()->playMusic("mp3/music_bg_game.mp3");
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Stopped);

    tap(s->musicToggle());
    EXPECT_EQ(s->musicToggle()->getSelectedIndex(), 0u);
    EXPECT_TRUE(SoundData::getInstance()->musicOn);
    EXPECT_EQ(saved("RRR"), 0);
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    EXPECT_EQ(audio->musicFile(), SettingLayer::kMusicFile);
}

TEST_F(SettingLayerTest, MusicSavedOffStartsWhenSwitchedOn) {
    enterWith(1, false);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->musicToggle()->getSelectedIndex(), 1u);
    // Accepts any state but Playing, since no music was ever started in this test.
    EXPECT_NE(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    tap(s->musicToggle());
    EXPECT_EQ(saved("RRR"), 0);
    EXPECT_EQ(audio->musicState(), tk::HeadlessAudioBackend::MusicState::Playing);
    EXPECT_EQ(audio->musicFile(), SettingLayer::kMusicFile);
}

TEST_F(SettingLayerTest, SoundSwitchIsSavedAndTheTapSoundFollowsTheNewState) {
    enterWith(1);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    markSounds();
    tap(s->soundToggle());
    EXPECT_FALSE(SoundData::getInstance()->soundOn);
    EXPECT_EQ(saved("SSS"), 1);
    EXPECT_EQ(played(kClick), 0); // silent: sound went off before the tap sound

    tap(s->soundToggle());
    EXPECT_TRUE(SoundData::getInstance()->soundOn);
    EXPECT_EQ(saved("SSS"), 0);
    // The mark was set before the first tap, so this one sound covers both taps: none when
    // switching off, one when switching on.
    EXPECT_EQ(played(kClick), 1);
    EXPECT_EQ(saved("RRR"), 0); // the other switch is left alone
}

TEST_F(SettingLayerTest, RatingOpensOneRateHintOverTheScene) {
    enterWith(1);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    auto* scene = tk::Director::getInstance()->getRunningScene();
    markSounds();
    tap(itemWithTag(s, SettingLayer::kRate));
    // The hint hangs on the scene and not on the map, which is why the panel can stay where it is
    // beneath it.
    auto* hint = scene->getChildByTag<HintLayer>(HintLayer::kTag);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getType(), HINT_RATE);
    EXPECT_EQ(hint->getLocalZOrder(), HintLayer::kZ);
    EXPECT_EQ(played(kClick), 1);

    // A second tap (the hint swallows it; called directly as a fast double tap would) adds none.
    s->menuCallback(itemWithTag(s, SettingLayer::kRate));
    EXPECT_EQ(all<HintLayer>(scene).size(), 1u);
    EXPECT_NE(panel(), nullptr); // the panel stays under the hint
}

TEST_F(SettingLayerTest, CloseSlidesThePanelOutAndRemovesIt) {
    enterWith(1);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    markSounds();
    tap(itemWithTag(s, SettingLayer::kClose));
    EXPECT_EQ(played(kClick), 1);
    ASSERT_NE(panel(), nullptr); // still sliding
    // Taps on the way out change nothing.
    s->toggleCallback(s->soundToggle());
    // Still 0, the value for on that enterWith stored; a switch that reacted during the slide
    // would have saved 1.
    EXPECT_EQ(saved("SSS"), 0);
    run(0.5);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(saved("ADD"), 1);
}

TEST_F(SettingLayerTest, ALanguageIsSavedOnlyAfterConfirmationAndEndsTheApp) {
    struct Case {
        int current, position, chosen;
    };
    // Every offered language, also the one already in use, asks first and restarts.
    const Case cases[] = {{1, 0, 0}, {1, 2, 21}, {0, 3, 9}, {1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.chosen);
        // Confirming a language ends the director, so each case needs a fresh fixture. The first
        // pass tears down what the framework set up, and the framework's own final TearDown
        // matches the last SetUp here.
        TearDown();
        SetUp();
        enterWith(c.current);
        GameData::getInstance()->money = 777; // unsaved coins reach the file with the power save
        SettingLayer* s = open();
        ASSERT_NE(s, nullptr);

        tap(s->languageToggle(c.position));
        std::vector<unsigned> only(4, 0);
        only[size_t(c.position)] = 1;
        // For the case 1 to 21 the marks become {0, 0, 1, 0} and chosenLanguage gives 21, while
        // "ADD" still holds 1 until OK is tapped.
        EXPECT_EQ(marks(s), only);
        EXPECT_EQ(s->chosenLanguage(), c.chosen);
        ASSERT_NE(s->tip(), nullptr);
        EXPECT_FALSE(s->panel()->isVisible());
        EXPECT_EQ(saved("ADD"), c.current);
        EXPECT_FALSE(tk::Director::getInstance()->isEnded());

        run(0.5); // the OK button has popped in
        tap(itemWithImage(s->tip(), "hint_an.png"));
        EXPECT_EQ(saved("ADD"), c.chosen);
        EXPECT_EQ(saved("DDD"), 777);
        EXPECT_TRUE(tk::Director::getInstance()->isEnded());
        EXPECT_EQ(GameData::getInstance()->language, c.current); // the new one is read at the next start
    }
}

TEST_F(SettingLayerTest, ClosingTheConfirmationSavesNothingAndShowsThePanelAgain) {
    enterWith(9);
    SettingLayer* s = open();
    ASSERT_NE(s, nullptr);
    tap(s->languageToggle(0));
    ASSERT_NE(s->tip(), nullptr);
    // The hidden panel's switches take no taps meanwhile.
    tapHidden(s->musicToggle());
    EXPECT_EQ(saved("RRR"), 0);
    EXPECT_TRUE(SoundData::getInstance()->musicOn);
    tap(itemWithImage(s->tip(), "public_ui_close.png"));
    EXPECT_EQ(s->tip(), nullptr);
    EXPECT_TRUE(s->panel()->isVisible());
    EXPECT_EQ(s->chosenLanguage(), -1);
    // The tap had moved the mark to position 0; giving up the choice puts it back on position 3,
    // where language 9 belongs.
    EXPECT_EQ(marks(s), (std::vector<unsigned>{0, 0, 0, 1}));
    EXPECT_EQ(saved("ADD"), 9);
    EXPECT_FALSE(tk::Director::getInstance()->isEnded());
    EXPECT_NE(panel(), nullptr);

    // And asks again on the next choice.
    tap(s->languageToggle(1));
    EXPECT_NE(s->tip(), nullptr);
    EXPECT_EQ(s->chosenLanguage(), 1);
}
