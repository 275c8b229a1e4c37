/*
 * Tests when SoundData starts, resumes, stops or leaves alone music and effects, judged by what
 * reaches the audio side. Calls go through SoundData to the shared engine and on to a headless
 * backend whose state can be read. With recording on, the engine also lists what was started, and
 * takeStarted hands that list over and empties it. Engine and SoundData outlive a single test, so
 * the fixture renews both around each one.
 */
#include "framework/SoundData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"

#include <gtest/gtest.h>

namespace {

using Music = tk::HeadlessAudioBackend::MusicState;

class SoundDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto b = std::make_unique<tk::HeadlessAudioBackend>();
        // The raw pointer is taken before the move, because b is empty afterwards and the engine
        // owns the backend.
        backend = b.get();
        audio().setBackend(std::move(b));
        audio().setRecording(true);
        // Throws away starts recorded earlier, so a test counts its own alone.
        audio().takeStarted();
        SoundData::reset();
        sd = SoundData::getInstance();
        // Sound is off after a reset, and playSound would then give handle 0, so the effect tests
        // need it switched on here.
        sd->soundOn = true;
    }
    void TearDown() override {
        audio().setRecording(false);
        SoundData::reset();
        // Leaves the engine a new backend for whoever comes next; the fixture's backend pointer is
        // not to be used after this.
        audio().setBackend(std::make_unique<tk::HeadlessAudioBackend>());
    }
    static tk::AudioEngine& audio() { return tk::AudioEngine::getInstance(); }
    // at throws for an unknown id, so an effect that has already ended fails the test instead of
    // counting as not paused.
    bool effectPaused(unsigned id) const { return backend->effects().at(id).paused; }

    tk::HeadlessAudioBackend* backend = nullptr;
    SoundData* sd = nullptr;
};

TEST_F(SoundDataTest, StartsWithItsFirstValues) {
    // SetUp turned sound on, so the false expected below can come only from this second reset.
    SoundData::reset();
    EXPECT_FLOAT_EQ(sd->musicVolume, 0.8f);
    EXPECT_TRUE(sd->musicOn);
    EXPECT_FALSE(sd->soundOn);
    EXPECT_TRUE(sd->currentMusic.empty());
    for (unsigned h : sd->loopSlots) EXPECT_EQ(h, 0u);
}

TEST_F(SoundDataTest, MusicOffPlaysNothing) {
    sd->musicOn = false;
    sd->playMusic("mp3/music_bg_normal.mp3");
    EXPECT_EQ(backend->musicState(), Music::Stopped);
    // A refused request is not remembered as the current music either.
    EXPECT_TRUE(sd->currentMusic.empty());
    sd->resumeMusic();
    EXPECT_EQ(backend->musicState(), Music::Stopped);
    EXPECT_TRUE(audio().takeStarted().empty());
}

TEST_F(SoundDataTest, SameMusicIsNotRestartedAndVolumeIsSetFirst) {
    // Sets a different volume first, so the 0.8 read below must have been set by playMusic.
    audio().setBackgroundMusicVolume(0.1f);
    sd->playMusic("mp3/music_bg_normal.mp3");
    EXPECT_FLOAT_EQ(backend->getMusicVolume(), 0.8f);
    sd->playMusic("mp3/music_bg_normal.mp3");
    sd->playMusic("mp3/music_bg_game.mp3");
    auto started = audio().takeStarted();
    // Three requests give two starts, since the repeated file was still playing.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].file, "mp3/music_bg_normal.mp3");
    EXPECT_TRUE(started[0].loop);
    EXPECT_EQ(started[1].file, "mp3/music_bg_game.mp3");
    EXPECT_EQ(sd->currentMusic, "mp3/music_bg_game.mp3");
}

// The file name alone must not decide: the name is unchanged here, but the music was stopped, so
// it has to start a second time.
TEST_F(SoundDataTest, StoppedMusicOfTheSameFileStartsAgain) {
    sd->playMusic("mp3/music_bg_normal.mp3");
    audio().stopBackgroundMusic();
    sd->playMusic("mp3/music_bg_normal.mp3");
    EXPECT_EQ(backend->musicState(), Music::Playing);
    EXPECT_EQ(audio().takeStarted().size(), 2u);
}

TEST_F(SoundDataTest, PauseAndResumeMusic) {
    sd->playMusic("mp3/music_bg_game.mp3");
    sd->pauseMusic();
    EXPECT_EQ(backend->musicState(), Music::Paused);
    // Empties the list of the first start, so that an empty list after resumeMusic proves nothing
    // was started over.
    audio().takeStarted();
    sd->resumeMusic();
    EXPECT_EQ(backend->musicState(), Music::Playing);
    EXPECT_EQ(backend->musicFile(), "mp3/music_bg_game.mp3");
    EXPECT_TRUE(audio().takeStarted().empty()) << "resumed where it stopped, not started over";
    sd->resumeMusic(); // already audible: left alone
    EXPECT_TRUE(audio().takeStarted().empty());
    // Stopped music (the settings switch) is started again.
    audio().stopBackgroundMusic();
    sd->resumeMusic();
    auto started = audio().takeStarted();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].file, "mp3/music_bg_game.mp3");
    // With music switched off while paused, resume leaves it alone.
    sd->pauseMusic();
    sd->musicOn = false;
    sd->resumeMusic();
    EXPECT_EQ(backend->musicState(), Music::Paused);
}

TEST_F(SoundDataTest, ResumeWithNothingEverStartedPlaysNothing) {
    sd->resumeMusic();
    EXPECT_EQ(backend->musicState(), Music::Stopped);
    EXPECT_TRUE(audio().takeStarted().empty());
}

TEST_F(SoundDataTest, SoundOffGivesHandleZeroAndStopZeroDoesNothing) {
    unsigned playing = sd->playSound("mp3/sound_djyx.mp3", true);
    ASSERT_NE(playing, 0u);
    sd->soundOn = false;
    EXPECT_EQ(sd->playSound("mp3/sound_djyx.mp3", false), 0u);
    sd->stopSound(0);
    sd->stopSound(playing); // sound off: the switch keeps even a real handle from stopping
    EXPECT_EQ(backend->effects().count(playing), 1u);
    sd->soundOn = true;
    // Now the switch is on, so it is handle 0 itself, the value for no sound, that makes this call
    // do nothing.
    sd->stopSound(0);
    EXPECT_EQ(backend->effects().size(), 1u);
    sd->stopSound(playing);
    EXPECT_TRUE(backend->effects().empty());
}

TEST_F(SoundDataTest, LoopInASlotResumesAndOthersStayPaused) {
    unsigned cooking = sd->playSound("mp3/sound_cook.mp3", true);
    unsigned capsule = sd->playSound("mp3/sound_nd.mp3", true);
    // Loops like the two above but is put in no slot; being looped is therefore not enough to be
    // resumed.
    unsigned loose = sd->playSound("mp3/sound_loop.mp3", true);
    unsigned once = sd->playSound("mp3/sound_djyx.mp3", false);
    sd->loopSlots[SoundData::kCookSlot] = cooking;
    sd->loopSlots[SoundData::kCapsuleSlot] = capsule;
    sd->pauseSound();
    for (unsigned h : {cooking, capsule, loose, once}) EXPECT_TRUE(effectPaused(h)) << h;
    sd->resumeSound();
    EXPECT_FALSE(effectPaused(cooking));
    EXPECT_FALSE(effectPaused(capsule));
    EXPECT_TRUE(effectPaused(loose));
    EXPECT_TRUE(effectPaused(once));
}

TEST_F(SoundDataTest, SwitchOffMakesPauseResumeAndStopAllLeaveEffectsAlone) {
    unsigned cooking = sd->playSound("mp3/sound_cook.mp3", true);
    sd->loopSlots[SoundData::kCookSlot] = cooking;
    sd->soundOn = false;
    sd->pauseSound();
    EXPECT_FALSE(effectPaused(cooking));
    sd->stopAllSound();
    EXPECT_EQ(backend->effects().count(cooking), 1u);
    EXPECT_EQ(sd->loopSlots[SoundData::kCookSlot], 0u); // slots are cleared whatever the switch
}

TEST_F(SoundDataTest, StopAllStopsEffectsAndClearsSlots) {
    // One effect is held in a slot and the next is not, so stopping has to reach both kinds.
    sd->loopSlots[SoundData::kRouletteSlot] = sd->playSound("mp3/sound_zp.mp3", true);
    sd->playSound("mp3/sound_djyx.mp3");
    sd->stopAllSound();
    EXPECT_TRUE(backend->effects().empty());
    for (unsigned h : sd->loopSlots) EXPECT_EQ(h, 0u);
}

} // namespace
