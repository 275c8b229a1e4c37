#pragma once
#include "engine/audio/AudioEngine.h"
#include <map>
#include <set>

namespace tk {

// Plays nothing; keeps the state a real device would have so the game and the `sounds` dump see
// the same thing. There is no audio clock to end a sound, so looping effects stay "playing" until
// stopped and one-shot effects until stopped or until kMaxOneShots newer ones have started (a
// mixer's voices are few too): a long run keeps a bounded list.
// A sound file that cannot be found is logged as a missing asset (so --strict-assets catches it in
// headless runs too) but still recorded: the dump shows what the game asked for.
class HeadlessAudioBackend : public AudioBackend {
public:
    enum class MusicState { Stopped, Playing, Paused };
    static constexpr size_t kMaxOneShots = 64;
    struct Effect {
        std::string file;
        bool loop = false;
        bool paused = false;
    };

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return music_ == MusicState::Playing; }
    bool isMusicPaused() const override { return music_ == MusicState::Paused; }
    void setMusicVolume(float v) override;
    float getMusicVolume() const override { return volume_; }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeEffect(unsigned id) override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadMusic(const std::string& file) override {
        checkExists(file);
        preloaded_.insert(file);
    }
    void preloadEffect(const std::string& file) override {
        checkExists(file);
        preloaded_.insert(file);
    }

    MusicState musicState() const { return music_; }
    const std::string& musicFile() const { return musicFile_; }
    const std::map<unsigned, Effect>& effects() const { return effects_; }
    const std::set<std::string>& preloaded() const { return preloaded_; }

private:
    void checkExists(const std::string& file) const;
    MusicState music_ = MusicState::Stopped;
    std::string musicFile_;
    float volume_ = 1;
    unsigned nextId_ = 1;
    std::map<unsigned, Effect> effects_;
    size_t oneShots_ = 0; // effects_ entries that do not loop
    std::set<std::string> preloaded_;
    mutable std::set<std::string, std::less<>> found_; // names found by an earlier look-up
};

} // namespace tk
