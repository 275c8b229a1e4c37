/*
 * Stands in for a sound device by bookkeeping alone: music is a three-state value, effects are map
 * entries keyed by id. Play and preload calls first go through checkExists, which reports files
 * that cannot be found. oneShots_ must match the number of non-looping entries, so each method
 * that adds or removes effects updates it too.
 */
#include "engine/audio/headless/HeadlessAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include <algorithm>

namespace tk {

void HeadlessAudioBackend::checkExists(const std::string& file) const {
    // a found name is not looked up again: effects repeat on every tap (a missing one is, as an error)
    if (found_.count(file)) return;
    if (FileUtils::getInstance().fullPathForFilename(file).empty())
        logAssetError(file, "sound file not found");
    else
        found_.insert(file);
}

void HeadlessAudioBackend::playMusic(const std::string& file, bool loop) {
    checkExists(file);
    musicFile_ = file;
    music_ = MusicState::Playing;
}

void HeadlessAudioBackend::stopMusic() {
    music_ = MusicState::Stopped;
}

void HeadlessAudioBackend::pauseMusic() {
    // Pausing counts only while playing; otherwise a later resumeMusic would start music that had
    // been stopped.
    if (music_ == MusicState::Playing) music_ = MusicState::Paused;
}

void HeadlessAudioBackend::resumeMusic() {
    if (music_ == MusicState::Paused) music_ = MusicState::Playing;
}

void HeadlessAudioBackend::setMusicVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

unsigned HeadlessAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                          float gain) {
    checkExists(file);
    unsigned id = nextId_++;
    effects_[id] = Effect{file, loop, false};
    // The 65th one-shot raises the count above 64 and evicts one. Ids grow and the map is sorted
    // by id, so the first non-looping entry is the oldest; the search cannot fail, as the new
    // effect itself qualifies.
    if (!loop && ++oneShots_ > kMaxOneShots) {
        // the oldest one-shot has long finished on any real device
        auto oldest =
            std::find_if(effects_.begin(), effects_.end(), [](const auto& e) { return !e.second.loop; });
        effects_.erase(oldest);
        --oneShots_;
    }
    return id;
}

void HeadlessAudioBackend::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    if (!it->second.loop) --oneShots_;
    effects_.erase(it);
}

void HeadlessAudioBackend::pauseAllEffects() {
    for (auto& [id, e] : effects_) e.paused = true;
}

void HeadlessAudioBackend::resumeEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it != effects_.end()) it->second.paused = false;
}

void HeadlessAudioBackend::resumeAllEffects() {
    for (auto& [id, e] : effects_) e.paused = false;
}

void HeadlessAudioBackend::stopAllEffects() {
    // nextId_ is not reset, so an id handed out earlier does not come to mean a newer effect.
    effects_.clear();
    oneShots_ = 0;
}

} // namespace tk
