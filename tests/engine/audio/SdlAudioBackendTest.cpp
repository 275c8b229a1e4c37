/*
 * Drives a real SDL_mixer backend against small sound files that the fixture writes to disk for
 * each test. Effects are followed by the handle playEffect returns: channelOf turns it into a
 * mixer channel, or -1 once it no longer owns one, and the tests then ask SDL_mixer about that
 * channel directly. Music has no handle and is checked through the backend's own state. SetUp has
 * to write the files and set the search path before anything plays, and it resets the asset error
 * count so that exact counts can be expected.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace tk;

namespace {

// A mono 16-bit PCM WAV of a quiet tone.
std::string wav(float seconds) {
    const uint32_t rate = 22050;
    // Half a second gives 11025 samples, so 22050 bytes of data; a fraction of a sample is cut
    // off.
    auto samples = static_cast<uint32_t>(rate * seconds);
    std::string data;
    for (uint32_t i = 0; i < samples; ++i) {
        auto s = static_cast<int16_t>(1000 * std::sin(i * 0.05));
        // WAV stores samples low byte first, so the bytes are split by hand and do not depend on
        // the host's byte order.
        data.push_back(char(s & 0xff));
        data.push_back(char((s >> 8) & 0xff));
    }
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The RIFF size counts what follows its own field: 36 header bytes plus the data, 22086 for
    // half a second. The format part says PCM, one channel, then bytes per second (rate * 2), 2
    // bytes per sample frame and 16 bits per sample.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate * 2) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

// Runs with SDL_AUDIODRIVER=dummy: a real mixer with no sound card.
class SdlAudioBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest runs the tests of this fixture in parallel processes, and a file
        // rewritten while another process decodes it plays as silence.
        dir_ = std::filesystem::path(TAVOK_BINARY_DIR) / "test-assets" / "SdlAudioBackendTest" /
               testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir_ / "mp3");
        std::ofstream(dir_ / "mp3/tick.wav", std::ios::binary) << wav(0.5f);
        // It starts like a WAV but has no valid body, so the file is found and then fails to
        // decode.
        std::ofstream(dir_ / "mp3/broken.wav", std::ios::binary) << "RIFF not really a sound";
        FileUtils::getInstance().setSearchPaths({dir_.string() + "/"});
        resetAssetErrors();
        audio_ = std::make_unique<SdlAudioBackend>();
        ASSERT_TRUE(audio_->isOpen());
    }
    void TearDown() override {
        // The backend goes first, while the search path it was used with is still set. A test may
        // already have dropped it, and resetting an empty pointer does nothing.
        audio_.reset();
        FileUtils::getInstance().setSearchPaths({});
    }
    std::filesystem::path dir_;
    std::unique_ptr<SdlAudioBackend> audio_;
};

} // namespace

TEST_F(SdlAudioBackendTest, EffectsGetDistinctHandlesOnChannels) {
    // Both effects loop, so neither can end by itself and free its channel between the checks.
    unsigned a = audio_->playEffect("mp3/tick.wav", true, 1, 0, 1);
    unsigned b = audio_->playEffect("mp3/tick.wav", true, 1, -0.5f, 0.5f);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_GE(audio_->channelOf(a), 0);
    EXPECT_NE(audio_->channelOf(a), audio_->channelOf(b));
    audio_->stopEffect(a);
    EXPECT_EQ(audio_->channelOf(a), -1);
    EXPECT_GE(audio_->channelOf(b), 0);
    audio_->stopAllEffects();
    EXPECT_EQ(audio_->channelOf(b), -1);
    EXPECT_EQ(audio_->cachedEffectCount(), 1u); // decoded once
}

TEST_F(SdlAudioBackendTest, StaleHandleDoesNotStopTheChannelsNextEffect) {
    unsigned a = audio_->playEffect("mp3/tick.wav", true, 1, 0, 1);
    int ch = audio_->channelOf(a);
    ASSERT_GE(ch, 0);
    // Halting behind the backend's back leaves it holding handle a for a channel that is now free.
    Mix_HaltChannel(ch); // as if it had finished by itself
    unsigned b = audio_->playEffect("mp3/tick.wav", true, 1, 0, 1);
    ASSERT_EQ(audio_->channelOf(b), ch); // the free channel is reused
    // Handle a is out of date, though its old channel number is now b's. Neither call may reach
    // the channel through that number.
    audio_->stopEffect(a);
    audio_->resumeEffect(a);
    EXPECT_EQ(audio_->channelOf(b), ch);
    EXPECT_EQ(audio_->channelOf(a), -1);
}

TEST_F(SdlAudioBackendTest, MoreChannelsWhenAllAreBusy) {
    int start = audio_->channelCount();
    std::vector<unsigned> ids;
    // Looping effects never give a channel back, so four more than the starting count can only all
    // play if the backend adds channels.
    for (int i = 0; i < start + 4; ++i) ids.push_back(audio_->playEffect("mp3/tick.wav", true, 1, 0, 1));
    for (unsigned id : ids) {
        EXPECT_NE(id, 0u);
        EXPECT_GE(audio_->channelOf(id), 0);
    }
    EXPECT_GT(audio_->channelCount(), start);
}

TEST_F(SdlAudioBackendTest, MissingOrBrokenFilesAreLoggedOnceAndPlayNothing) {
    EXPECT_EQ(audio_->playEffect("mp3/none.wav", false, 1, 0, 1), 0u);
    // The second request for the same missing file still returns 0 but must not raise the error
    // count.
    EXPECT_EQ(audio_->playEffect("mp3/none.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(assetErrorCount(), 1);
    EXPECT_EQ(audio_->playEffect("mp3/broken.wav", false, 1, 0, 1), 0u);
    EXPECT_EQ(assetErrorCount(), 2);
    audio_->playMusic("mp3/none.mp3", true);
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_EQ(assetErrorCount(), 3);
}

TEST_F(SdlAudioBackendTest, MusicLoopsPausesResumesAndStops) {
    audio_->preloadMusic("mp3/tick.wav");
    audio_->playMusic("mp3/tick.wav", true);
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_FALSE(audio_->isMusicPaused());
    audio_->pauseMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_TRUE(audio_->isMusicPaused());
    audio_->resumeMusic();
    EXPECT_TRUE(audio_->isMusicPlaying());
    EXPECT_FALSE(audio_->isMusicPaused());
    // Stopping from the paused state checks that stopMusic clears the pause as well as the
    // playback.
    audio_->pauseMusic();
    audio_->stopMusic();
    EXPECT_FALSE(audio_->isMusicPlaying());
    EXPECT_FALSE(audio_->isMusicPaused()) << "stopped music is not paused";
    // A volume above 1 is clamped to 1, which is the mixer's full MIX_MAX_VOLUME of 128; 0.5 then
    // gives 64. Passing -1 to Mix_VolumeMusic only reads the value.
    audio_->setMusicVolume(3);
    EXPECT_EQ(audio_->getMusicVolume(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    audio_->setMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
}

TEST_F(SdlAudioBackendTest, PausedEffectsResume) {
    unsigned a = audio_->playEffect("mp3/tick.wav", true, 1, 0, 1);
    int ch = audio_->channelOf(a);
    ASSERT_GE(ch, 0);
    audio_->pauseAllEffects();
    EXPECT_EQ(Mix_Paused(ch), 1);
    audio_->resumeEffect(a);
    EXPECT_EQ(Mix_Paused(ch), 0);
    // The second pause is undone by the call for all effects, the first by the call for one
    // handle.
    audio_->pauseAllEffects();
    audio_->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(ch), 0);
}

// Under ctest every test is its own process, so the pause can come in the very first millisecond of
// SDL's tick count; the mixer used to read such a pause as "not paused".
TEST_F(SdlAudioBackendTest, PauseInTheFirstMillisecondAfterSdlStartsHolds) {
    // The backend from SetUp must let go of SDL first, or the check below would find its audio
    // still in use and skip the test.
    audio_.reset();
    if (SDL_WasInit(SDL_INIT_EVERYTHING) != 0) GTEST_SKIP() << "another part of SDL is in use here";
    SDL_Quit(); // the tick count starts again at 0 with the next init
    std::ofstream(dir_ / "mp3/blip.wav", std::ios::binary) << wav(0.01f); // decodes in no time
    // Ten rounds, each with a fresh SDL start, give the pause several chances to fall into the
    // first millisecond.
    for (int round = 0; round < 10; ++round) {
        audio_ = std::make_unique<SdlAudioBackend>();
        ASSERT_TRUE(audio_->isOpen());
        unsigned a = audio_->playEffect("mp3/blip.wav", true, 1, 0, 1);
        int ch = audio_->channelOf(a);
        ASSERT_GE(ch, 0);
        audio_->pauseAllEffects();
        EXPECT_EQ(Mix_Paused(ch), 1) << "round " << round;
        audio_->resumeEffect(a);
        EXPECT_EQ(Mix_Paused(ch), 0) << "round " << round;
        audio_.reset();
        SDL_Quit();
    }
}
