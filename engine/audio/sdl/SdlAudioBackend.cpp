/*
 * Plays music and effects through SDL2_mixer. Names are resolved to paths, decoded and cached by
 * chunk and music, and the play calls use the cached objects. Effects are tracked by two tables
 * that must agree: channelOfHandle_ leads from handle to channel, handleOnChannel_ back again.
 * While open_ is false nothing is decoded, so no handles exist and the control calls do nothing.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>

namespace tk {

namespace {
constexpr int kInitialChannels = 16;
}

SdlAudioBackend::SdlAudioBackend() {
    // startedAudio_ is set only if the subsystem was started here; the destructor then shuts down
    // no audio that other code had already started.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logError(std::string("audio: no audio subsystem, sound is off: ") + SDL_GetError());
            return;
        }
        startedAudio_ = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // a missing decoder shows up when a file fails to load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError(std::string("audio: cannot open the audio device, sound is off: ") + Mix_GetError());
        return;
    }
    open_ = true;
    // One slot per channel the mixer really allocated; 0 means no handle.
    handleOnChannel_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: playback halts before the sounds it reads are freed, and they are freed
    // before the device closes.
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    for (auto& [name, m] : musics_)
        if (m) Mix_FreeMusic(m);
    if (open_) Mix_CloseAudio();
    Mix_Quit();
    if (startedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioBackend::locate(const std::string& file) const {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) logAssetError(file, "sound file not found");
    return path;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    // A cached null is a hit as well, so a broken file is not decoded again on every play.
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    // The look-up runs even without a device, so missing files are still reported.
    std::string path = locate(file);
    Mix_Chunk* c = nullptr;
    if (!path.empty() && open_) {
        c = Mix_LoadWAV(path.c_str());
        if (!c) logAssetError(file, std::string("cannot decode sound: ") + Mix_GetError());
    }
    if (!open_) return nullptr; // not cached: nothing was decoded
    chunks_[file] = c;
    return c;
}

Mix_Music* SdlAudioBackend::music(const std::string& file) {
    if (auto it = musics_.find(file); it != musics_.end()) return it->second;
    std::string path = locate(file);
    Mix_Music* m = nullptr;
    if (!path.empty() && open_) {
        m = Mix_LoadMUS(path.c_str());
        if (!m) logAssetError(file, std::string("cannot decode music: ") + Mix_GetError());
    }
    if (!open_) return nullptr;
    musics_[file] = m;
    return m;
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* m = music(file);
    if (!m) return;
    // For music -1 loops forever and 1 plays once; Mix_PlayChannel below counts extra repeats, so
    // there 0 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logError("audio: cannot play " + file + ": " + Mix_GetError());
}

void SdlAudioBackend::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudioBackend::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic stays true for paused music, so the pause has to be tested separately.
    return open_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SdlAudioBackend::isMusicPaused() const {
    return open_ && Mix_PlayingMusic() && Mix_PausedMusic();
}

void SdlAudioBackend::setMusicVolume(float v) {
    // The clamped value is kept even without a device, so the getter returns it. Adding 0.5 rounds
    // to the nearest step: 0.3 of the mixer's 128 is 38.4 and becomes 38.
    musicVolume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(static_cast<int>(musicVolume_ * MIX_MAX_VOLUME + 0.5f));
}

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop, float, float pan, float gain) {
    Mix_Chunk* c = chunk(file);
    if (!c) return 0;
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        // every channel is busy: grow the mixer rather than drop the sound
        int n = Mix_AllocateChannels(-1);
        // With 16 channels busy this asks for 32. The table takes the size the mixer reports, and
        // new slots start at 0.
        handleOnChannel_.resize(static_cast<size_t>(Mix_AllocateChannels(std::max(n * 2, kInitialChannels))),
                                0);
        ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (ch < 0) {
            logError("audio: cannot play " + file + ": " + Mix_GetError());
            return 0;
        }
    }
    if (static_cast<size_t>(ch) >= handleOnChannel_.size()) handleOnChannel_.resize(size_t(ch) + 1, 0);
    Mix_Volume(ch, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the opposite side: pan 0.5 gives left 127 and right 255, pan -1 gives
    // left 255 and right 0.
    auto left = static_cast<Uint8>(pan > 0 ? 255 * (1 - pan) : 255);
    auto right = static_cast<Uint8>(pan < 0 ? 255 * (1 + pan) : 255);
    Mix_SetPanning(ch, left, right);
    unsigned id = nextHandle_++;
    // After the counter wraps, 0 is skipped because it means that nothing was started.
    if (nextHandle_ == 0) nextHandle_ = 1;
    // An effect that ends by itself leaves its handle in both tables. It is dropped here when the
    // channel is reused, which keeps the map no larger than the channel count.
    if (unsigned old = handleOnChannel_[ch]) channelOfHandle_.erase(old);
    handleOnChannel_[ch] = id;
    channelOfHandle_[id] = ch;
    return id;
}

int SdlAudioBackend::ownedChannel(unsigned id) const {
    auto it = channelOfHandle_.find(id);
    if (it == channelOfHandle_.end()) return -1;
    // Checks both directions, so a handle is honoured only while its channel still names it. The
    // effect may have ended already; channelOf adds that test.
    return handleOnChannel_[it->second] == id ? it->second : -1;
}

int SdlAudioBackend::channelOf(unsigned id) const {
    int ch = ownedChannel(id);
    return ch >= 0 && Mix_Playing(ch) ? ch : -1;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    int ch = ownedChannel(id);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Both entries go together; one left behind would make the tables disagree.
    channelOfHandle_.erase(id);
    handleOnChannel_[ch] = 0;
}

void SdlAudioBackend::pauseAllEffects() {
    if (!open_) return;
    // The mixer marks a paused channel with the tick count of the pause, and a count of 0 reads as
    // "not paused": a pause in the first millisecond after SDL started would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(-1);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    int ch = ownedChannel(id);
    if (ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    channelOfHandle_.clear();
    // nextHandle_ keeps counting, so handles from before the stop do not match new effects.
    std::fill(handleOnChannel_.begin(), handleOnChannel_.end(), 0u);
}

void SdlAudioBackend::preloadMusic(const std::string& file) {
    music(file);
}
void SdlAudioBackend::preloadEffect(const std::string& file) {
    chunk(file);
}

int SdlAudioBackend::channelCount() const {
    // Passing -1 asks for the channel count without changing it.
    return open_ ? Mix_AllocateChannels(-1) : 0;
}

size_t SdlAudioBackend::cachedEffectCount() const {
    // Null entries stand for files that failed, so they are not counted.
    return static_cast<size_t>(
        std::count_if(chunks_.begin(), chunks_.end(), [](auto& p) { return p.second; }));
}

} // namespace tk
