/*
 * Puts background music and effects behind two switches held in one shared object, which is
 * created on first use. loadSwitches copies the saved values into the flags that the playback
 * methods test before they reach the audio engine. playMusic remembers the track it starts, so
 * resumeMusic can start it again when nothing is paused or playing.
 */
#include "framework/SoundData.h"

#include "data/ConfigXml.h"
#include "data/SaveKeys.h"
#include "engine/audio/AudioEngine.h"

namespace {

SoundData*& instanceSlot() {
    static SoundData* instance = nullptr;
    return instance;
}

tk::AudioEngine& audio() {
    return tk::AudioEngine::getInstance();
}

} // namespace

SoundData* SoundData::getInstance() {
    auto*& s = instanceSlot();
    if (!s) s = new SoundData();
    return s;
}

// Assigns over the existing object, so pointers already taken from getInstance stay valid.
void SoundData::reset() {
    *getInstance() = SoundData();
}

void SoundData::loadSwitches() {
    musicOn = ConfigXml::getProp(SaveKeys::kPlayer, SaveKeys::kMusicOff) == 0;
    soundOn = ConfigXml::getProp(SaveKeys::kPlayer, SaveKeys::kSoundOff) == 0;
}

void SoundData::playMusic(const std::string& file) {
    if (!musicOn) return;
    if (audio().isBackgroundMusicPlaying() && file == currentMusic) return;
    currentMusic = file;
    audio().setBackgroundMusicVolume(musicVolume);
    audio().playBackgroundMusic(file, true);
}

void SoundData::pauseMusic() {
    if (musicOn && audio().isBackgroundMusicPlaying()) audio().pauseBackgroundMusic();
}

void SoundData::resumeMusic() {
    if (!musicOn) return;
    // Paused music carries on where it stopped; an audible track is left alone; with nothing ever
    // started there is nothing to bring back.
    if (audio().isBackgroundMusicPaused())
        audio().resumeBackgroundMusic();
    else if (!audio().isBackgroundMusicPlaying() && !currentMusic.empty())
        playMusic(currentMusic);
}

unsigned SoundData::playSound(const std::string& file, bool loop) {
    if (!soundOn) return 0;
    return audio().playEffect(file, loop, 1, 0, 1);
}

void SoundData::stopSound(unsigned handle) {
    // Handle 0 is what playSound returns while sound is off, so it names no effect to stop.
    if (handle != 0 && soundOn) audio().stopEffect(handle);
}

void SoundData::stopAllSound() {
    if (soundOn) audio().stopAllEffects();
    // Handles left here would be passed to resumeEffect by a later resumeSound.
    loopSlots.fill(0);
}

void SoundData::pauseSound() {
    if (soundOn) audio().pauseAllEffects();
}

void SoundData::resumeSound() {
    if (!soundOn) return;
    for (unsigned handle : loopSlots)
        if (handle != 0) audio().resumeEffect(handle);
}
