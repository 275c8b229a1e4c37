/*
 * Forwards sound requests to one replaceable backend and, while recording is on, notes each music
 * or effect request in started_. The backend is created on first need, so the const queries check
 * for null and answer with defaults instead. A hook registered with Director silences the backend
 * and empties the notes.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace tk {

AudioEngine& AudioEngine::getInstance() {
    // Allocated once and never deleted, so the pointer captured by the reset hook stays valid
    // until the process ends.
    static AudioEngine* engine = [] {
        auto* e = new AudioEngine();
        // A fresh start hears nothing from the previous run.
        Director::addResetHook([e] {
            e->backend().stopMusic();
            e->backend().stopAllEffects();
            e->started_.clear();
        });
        return e;
    }();
    return *engine;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> b) {
    // Replacing a backend destroys the old one, and its volume and music state are not carried
    // over. After a null, the next backend() call creates a headless one.
    backend_ = std::move(b);
}

AudioBackend& AudioEngine::backend() {
    if (!backend_) backend_ = std::make_unique<HeadlessAudioBackend>();
    return *backend_;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) {
        logError("playBackgroundMusic: empty file name");
        return;
    }
    backend().playMusic(file, loop);
    record({"music", file, loop});
}

void AudioEngine::stopBackgroundMusic() {
    backend().stopMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    backend().pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend().resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return backend_ && backend_->isMusicPlaying();
}

bool AudioEngine::isBackgroundMusicPaused() const {
    return backend_ && backend_->isMusicPaused();
}

void AudioEngine::setBackgroundMusicVolume(float v) {
    backend().setMusicVolume(v);
}

float AudioEngine::getBackgroundMusicVolume() const {
    // 1.0 is also the volume a new headless backend reports, so the answer does not change when
    // one is created.
    return backend_ ? backend_->getMusicVolume() : 1.0f;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) {
        logError("playEffect: empty file name");
        return 0;
    }
    unsigned id = backend().playEffect(file, loop, pitch, pan, gain);
    // Noted whatever id came back, so an effect the backend could not start (id 0) is listed too.
    record({"effect", file, loop});
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    backend().stopEffect(id);
}
void AudioEngine::pauseAllEffects() {
    backend().pauseAllEffects();
}
void AudioEngine::resumeEffect(unsigned id) {
    backend().resumeEffect(id);
}
void AudioEngine::resumeAllEffects() {
    backend().resumeAllEffects();
}
void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend().preloadMusic(file);
}
void AudioEngine::preloadEffect(const std::string& file) {
    backend().preloadEffect(file);
}

void AudioEngine::setRecording(bool on) {
    recording_ = on;
    if (!on) started_.clear();
}

void AudioEngine::record(SoundEvent e) {
    if (!recording_) return;
    // With 4096 events held, the oldest goes before the new one is added, so the size never passes
    // the limit.
    if (started_.size() == kMaxRecorded) started_.pop_front();
    started_.push_back(std::move(e));
}

std::vector<SoundEvent> AudioEngine::takeStarted() {
    // The strings are moved out, leaving hollow events behind, which the clear below removes.
    std::vector<SoundEvent> out(std::make_move_iterator(started_.begin()),
                                std::make_move_iterator(started_.end()));
    started_.clear();
    return out;
}

} // namespace tk
