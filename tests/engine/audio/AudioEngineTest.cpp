/*
 * Checks the bookkeeping of the audio engine against a headless backend that keeps state but plays
 * nothing: music state, effect handles, the record of started sounds, bounded lists and missing
 * files. The engine is a singleton shared by the tests, so the fixture gives it a fresh backend
 * and an empty record before each one and takes the backend away afterwards. Tests call the
 * engine, then read the outcome from it and, through a raw pointer, from the backend.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tk;

namespace {
class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<HeadlessAudioBackend>();
        // Taken before the move, which leaves b empty. The engine owns the backend from then on,
        // so this pointer is good only until TearDown() replaces it.
        backend = b.get();
        audio.setBackend(std::move(b));
        audio.setRecording(true);
        // Drops whatever was recorded before this test, so that counts start from zero.
        audio.takeStarted();
    }
    void TearDown() override {
        audio.setRecording(false);
        audio.setBackend(nullptr);
    }
    AudioEngine& audio = AudioEngine::getInstance();
    HeadlessAudioBackend* backend = nullptr;
};
} // namespace

TEST_F(AudioEngineTest, MusicStateFollowsEveryCall) {
    using S = HeadlessAudioBackend::MusicState;
    struct Step {
        const char* call;
        bool playing;
        S state;
    };
    // One continuous run, each step starting from the state the last one left. Pause and resume do
    // nothing without music, a second pause changes nothing, and resume after stop does not bring
    // the music back.
    const Step steps[] = {
        {"pause", false, S::Stopped}, {"resume", false, S::Stopped}, {"play", true, S::Playing},
        {"pause", false, S::Paused},  {"pause", false, S::Paused},   {"resume", true, S::Playing},
        {"stop", false, S::Stopped},  {"resume", false, S::Stopped}, {"play", true, S::Playing}};
    for (const Step& s : steps) {
        std::string c = s.call;
        if (c == "play") audio.playBackgroundMusic("mp3/music_bg_normal.mp3");
        if (c == "pause") audio.pauseBackgroundMusic();
        if (c == "resume") audio.resumeBackgroundMusic();
        if (c == "stop") audio.stopBackgroundMusic();
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), s.playing) << c;
        EXPECT_EQ(audio.isBackgroundMusicPaused(), s.state == S::Paused) << c;
        EXPECT_EQ(backend->musicState(), s.state) << c;
    }
    // Volumes are held between 0 and 1, so 1.5 becomes 1 and -1 becomes 0.
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setBackgroundMusicVolume(-1);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, EffectHandlesCountUpFromOne) {
    unsigned a = audio.playEffect("mp3/a.mp3");
    unsigned b = audio.playEffect("mp3/b.mp3", true);
    unsigned c = audio.playEffect("mp3/a.mp3");
    // Counting starts at 1, which leaves 0 free as the answer for an effect that was not started,
    // as with an empty file name.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    audio.stopEffect(b);
    EXPECT_EQ(backend->effects().count(b), 0u);
    audio.pauseAllEffects();
    EXPECT_TRUE(backend->effects().at(a).paused);
    // Resuming a single handle must leave the others paused, which is why c is checked as well as
    // a.
    audio.resumeEffect(a);
    EXPECT_FALSE(backend->effects().at(a).paused);
    EXPECT_TRUE(backend->effects().at(c).paused);
    audio.resumeAllEffects();
    EXPECT_FALSE(backend->effects().at(c).paused);
    audio.stopAllEffects();
    EXPECT_TRUE(backend->effects().empty());
    EXPECT_EQ(audio.playEffect("mp3/d.mp3"), 4u) << "handles are never reused";
}

TEST_F(AudioEngineTest, TakeStartedReturnsWhatStartedSinceTheLastCall) {
    audio.playBackgroundMusic("mp3/music_bg_game.mp3");
    audio.playEffect("mp3/sound_djyx.mp3");
    audio.playEffect("mp3/loop.mp3", true);
    audio.preloadEffect("mp3/pre.mp3"); // preloading plays nothing
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.playEffect(""), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("empty file name"), std::string::npos);
    auto started = audio.takeStarted();
    // The music, the effect and the looping effect count. The preload and the refused empty name
    // do not.
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].kind, "music");
    EXPECT_EQ(started[0].file, "mp3/music_bg_game.mp3");
    EXPECT_TRUE(started[0].loop);
    EXPECT_EQ(started[1].kind, "effect");
    EXPECT_FALSE(started[1].loop);
    EXPECT_TRUE(started[2].loop);
    // Taking the list also empties it, so a second call finds nothing new.
    EXPECT_TRUE(audio.takeStarted().empty());
    EXPECT_EQ(backend->preloaded().count("mp3/pre.mp3"), 1u);
}

// A long run keeps no growing list: started sounds only while a script records them, and then
// a bounded number; one-shot effects the headless mixer cannot end are bounded too.
TEST_F(AudioEngineTest, LongRunsHoldBoundedLists) {
    testing::internal::CaptureStderr(); // the files are missing
    audio.setRecording(false);
    for (int i = 0; i < 100; ++i) audio.playEffect("mp3/a.mp3");
    EXPECT_TRUE(audio.takeStarted().empty());
    audio.setRecording(true);
    // Ten more than the record can hold, so files 0 to 9 are pushed out and 10.mp3 becomes the
    // oldest one left.
    const size_t n = AudioEngine::kMaxRecorded + 10;
    for (size_t i = 0; i < n; ++i) audio.playEffect("mp3/" + std::to_string(i) + ".mp3");
    auto started = audio.takeStarted();
    ASSERT_EQ(started.size(), AudioEngine::kMaxRecorded);
    EXPECT_EQ(started.front().file, "mp3/10.mp3"); // the oldest went first
    EXPECT_EQ(started.back().file, "mp3/" + std::to_string(n - 1) + ".mp3");

    // Started before the flood of one-shots, so it is the oldest effect. It would be the first to
    // go if loops counted towards the limit.
    unsigned loop = audio.playEffect("mp3/loop.mp3", true);
    unsigned last = 0;
    for (size_t i = 0; i < 1000; ++i) last = audio.playEffect("mp3/shot.mp3");
    testing::internal::GetCapturedStderr();
    // A reference, not a copy, so the checks after the next stop and play see the current effects.
    const auto& effects = backend->effects();
    // every one-shot but the newest kMaxOneShots has ended; the loop plays on
    EXPECT_EQ(effects.size(), HeadlessAudioBackend::kMaxOneShots + 1);
    EXPECT_EQ(effects.count(loop), 1u);
    EXPECT_EQ(effects.count(last), 1u);
    // The one-shots were started back to back and their handles rise by one. The survivors
    // therefore run from last - kMaxOneShots + 1 to last, and this handle is the newest that must
    // have ended.
    EXPECT_EQ(effects.count(last - HeadlessAudioBackend::kMaxOneShots), 0u);
    // Leaves one place free, so the next one-shot fills it without ending another and the size
    // comes back to the same number.
    audio.stopEffect(last);
    audio.playEffect("mp3/shot.mp3");
    EXPECT_EQ(effects.size(), HeadlessAudioBackend::kMaxOneShots + 1) << "a stopped one-shot frees its place";
    EXPECT_EQ(effects.count(last - 1), 1u);
}

TEST_F(AudioEngineTest, DirectorResetSilencesEverything) {
    audio.playBackgroundMusic("mp3/music_bg_normal.mp3");
    audio.playEffect("mp3/loop.mp3", true);
    // The reset reaches the engine although it is a separate singleton: music and effects stop,
    // and the record is emptied even though recording is still on. The backend itself stays in
    // place, so it can still be asked.
    Director::reset();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(backend->effects().empty());
    EXPECT_TRUE(audio.takeStarted().empty());
}

// Headless runs play nothing, yet a sound the pack lacks must still count for --strict-assets.
TEST_F(AudioEngineTest, MissingSoundFilesAreAssetErrorsButStillRecorded) {
    // The directory is named after the running test, which keeps its files apart from those of
    // other tests.
    auto dir = std::filesystem::path(TAVOK_BINARY_DIR) / "test-assets" / "AudioEngineTest" /
               testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir / "mp3");
    // The headless backend plays nothing, so the file only has to exist and needs no real sound in
    // it.
    std::ofstream(dir / "mp3/here.mp3") << "ID3";
    FileUtils::getInstance().setSearchPaths({dir.string() + "/"});
    // The error count is shared state outside the fixture, so errors from earlier tests have to be
    // cleared first.
    resetAssetErrors();
    testing::internal::CaptureStderr();
    audio.playBackgroundMusic("mp3/here.mp3");
    audio.playEffect("mp3/here.mp3");
    audio.preloadEffect("mp3/here.mp3");
    EXPECT_EQ(assetErrorCount(), 0);
    audio.playBackgroundMusic("mp3/gone_music.mp3");
    audio.playEffect("mp3/gone_effect.mp3");
    audio.playEffect("mp3/gone_effect.mp3");
    audio.preloadBackgroundMusic("mp3/gone_preload.mp3");
    std::string log = testing::internal::GetCapturedStderr();
    // The search paths belong to a singleton too and would otherwise still point at this directory
    // in later tests.
    FileUtils::getInstance().setSearchPaths({});
    // Four calls name a missing file, but gone_effect.mp3 comes twice and counts once. Preloading
    // a missing file counts as well.
    EXPECT_EQ(assetErrorCount(), 3) << log; // once per name
    for (const char* f : {"mp3/gone_music.mp3", "mp3/gone_effect.mp3", "mp3/gone_preload.mp3"})
        EXPECT_NE(log.find(f), std::string::npos) << f << "\n" << log;
    EXPECT_EQ(backend->musicFile(), "mp3/gone_music.mp3");
    // Two music starts and three effect starts, missing files included. The two preloads start
    // nothing and are not in the record.
    EXPECT_EQ(audio.takeStarted().size(), 5u);
}
