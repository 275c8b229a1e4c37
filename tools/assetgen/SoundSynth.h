#pragma once
#include <string>
#include <vector>

namespace assetgen {

// Synthesised placeholder sounds: short, distinct effects and two looping music tracks.
// Mono float samples at 44.1 kHz; noise comes from a fixed-seed generator, so every run is the same.
class SoundSynth {
public:
    static constexpr int kRate = 44100;
    static const std::vector<std::string>& effectNames(); // "mp3/sound_djyx.mp3", ...
    static const std::vector<std::string>& musicNames();
    // Samples for one of the names above; empty for an unknown name.
    static std::vector<float> render(const std::string& name);
};

// MP3 encoding with libmp3lame; no tags and no time-dependent fields, so bytes are repeatable.
class Mp3Encoder {
public:
    static std::string encode(const std::vector<float>& mono, int sampleRate, int kbps);
};

} // namespace assetgen
