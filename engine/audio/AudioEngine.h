#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace tk {

// Sound backend: SDL2_mixer for real runs, a recorder in headless runs.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Audible: started and not paused.
    virtual bool isMusicPlaying() const = 0;
    // Started, then paused: resumeMusic carries on from where it stopped.
    virtual bool isMusicPaused() const = 0;
    virtual void setMusicVolume(float v) = 0;
    virtual float getMusicVolume() const = 0;
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadMusic(const std::string& file) = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

// One started sound, as the `sounds` dump shows it.
struct SoundEvent {
    std::string kind; // "music" or "effect"
    std::string file;
    bool loop = false;
};

// Front of the audio system; the game talks only to this.
class AudioEngine {
public:
    static AudioEngine& getInstance();
    void setBackend(std::unique_ptr<AudioBackend> b);
    AudioBackend& backend();

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const;
    void setBackgroundMusicVolume(float v);
    float getBackgroundMusicVolume() const;
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1, float pan = 0,
                        float gain = 1);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeEffect(unsigned id);
    void resumeAllEffects();
    void stopAllEffects();
    void preloadBackgroundMusic(const std::string& file);
    void preloadEffect(const std::string& file);

    // Started sounds are kept only while recording is on (a script that dumps them turns it on), and
    // then at most kMaxRecorded, the oldest dropped first: a long run holds no growing list.
    static constexpr size_t kMaxRecorded = 4096;
    void setRecording(bool on);
    bool isRecording() const { return recording_; }
    // Every music and effect started since the last call, while recording.
    std::vector<SoundEvent> takeStarted();

private:
    void record(SoundEvent e);
    std::unique_ptr<AudioBackend> backend_;
    std::deque<SoundEvent> started_;
    bool recording_ = false;
};

} // namespace tk
