#pragma once
#include "engine/audio/AudioEngine.h"
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tk {

// Sound through SDL2_mixer: one music stream, effects on mixer channels. playEffect returns a handle
// (never 0 for a started effect) mapped to its channel; when every channel is busy the mixer gets
// twice as many. A handle whose channel has since been given to another effect no longer reaches
// it. Files are found through FileUtils and decoded once (preload fills the cache); a missing or
// undecodable file is logged once and plays nothing. SDL2_mixer cannot change pitch, so pitch is
// ignored; pan and gain set the channel's panning and volume. Without an audio device the backend
// stays silent and says so once in the log.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool isOpen() const { return open_; }

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    bool isMusicPaused() const override;
    void setMusicVolume(float v) override;
    float getMusicVolume() const override { return musicVolume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeEffect(unsigned id) override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadMusic(const std::string& file) override;
    void preloadEffect(const std::string& file) override;

    // The channel an effect plays on, or -1 once it has ended or its channel went to another effect.
    int channelOf(unsigned id) const;
    int channelCount() const;
    size_t cachedEffectCount() const;

private:
    Mix_Chunk* chunk(const std::string& file);
    Mix_Music* music(const std::string& file);
    std::string locate(const std::string& file) const;
    int ownedChannel(unsigned id) const;

    bool open_ = false, startedAudio_ = false;
    std::unordered_map<std::string, Mix_Chunk*> chunks_; // null: missing or broken (already logged)
    std::unordered_map<std::string, Mix_Music*> musics_;
    std::unordered_map<unsigned, int> channelOfHandle_;
    std::vector<unsigned> handleOnChannel_;
    unsigned nextHandle_ = 1;
    float musicVolume_ = 1;
};

} // namespace tk
