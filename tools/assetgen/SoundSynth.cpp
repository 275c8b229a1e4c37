/*
 * Synthesises sounds as mono float samples and encodes samples to MP3. SoundSynth::render takes a
 * name: the two music names go to music, others are looked up in the recipes table, whose entries
 * mix tone and noise calls into one growing buffer. The mix is then scaled to a fixed peak, so
 * gains count only relative to each other within a sound. Mp3Encoder::encode works separately, on
 * whatever samples and rate its caller passes.
 */
#include "tools/assetgen/SoundSynth.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <lame/lame.h>
#include <map>

namespace assetgen {

namespace {

constexpr float kTau = 6.2831853f;

// A xorshift generator giving values from -1 to 1. The state must not be zero, since shifts and
// xors would keep it there. The fixed seed makes a sound come out the same on each run.
struct Noise {
    uint32_t s = 0x1234567u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

// Equal-tempered pitch in Hz: 69 gives 440, 81 (an octave up) gives 880, 60 gives about 261.6.
float midi(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Adds a plucked/bell-like tone: a few harmonics under an attack-decay envelope.
void tone(std::vector<float>& out, float start, float dur, float freq, float gain, float decay = 6.0f,
          float bright = 0.4f, float glide = 0.0f) {
    // The buffer grows to fit and samples are added, not overwritten, so tones may overlap and be
    // written in any order.
    size_t s0 = size_t(start * SoundSynth::kRate), n = size_t(dur * SoundSynth::kRate);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    float phase = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / SoundSynth::kRate;
        float f = freq * (1.0f + glide * t / dur);
        // Summing the phase step by step keeps the wave continuous while the pitch moves. A glide
        // of 0.8 takes 900 Hz up to 1620 Hz by the end of dur; a negative glide falls.
        phase += kTau * f / SoundSynth::kRate;
        // Three factors: a 2.5 ms attack, the exponential decay, and a release over the last 1/60
        // s that brings the tone to silence at dur instead of cutting it off with a click.
        float env = std::min(1.0f, t * 400.0f) * std::exp(-decay * t) * std::min(1.0f, (dur - t) * 60.0f);
        // With bright at 0.4 the second harmonic has a strength of 0.2 and the third about 0.05;
        // at 0.9 they reach 0.45 and 0.27, a much harsher tone.
        float v = std::sin(phase) + bright * std::sin(2 * phase) * 0.5f +
                  bright * bright * std::sin(3 * phase) * 0.33f;
        out[s0 + i] += v * env * gain;
    }
}

// Mixes filtered noise into the buffer, growing it as tone does. The generator is passed by
// reference, so several bursts in one recipe continue a single sequence instead of repeating the
// same noise.
void noise(std::vector<float>& out, float start, float dur, float gain, float decay, float lowpass,
           Noise& rng, float crackle = 0.0f) {
    size_t s0 = size_t(start * SoundSynth::kRate), n = size_t(dur * SoundSynth::kRate);
    if (out.size() < s0 + n) out.resize(s0 + n, 0.0f);
    float y = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / SoundSynth::kRate;
        float x = rng.next();
        // The draw spans a range of 2, so a crackle of 0.02 makes about 1 % of the samples four
        // times louder. Without crackle no second number is drawn.
        if (crackle > 0 && rng.next() > 1.0f - crackle) x *= 4.0f;
        // One-pole low-pass: y moves by this fraction towards the new sample. A value of 1 would
        // pass the noise unchanged; 0.03 leaves a dull rumble.
        y += lowpass * (x - y);
        float env = std::min(1.0f, t * 200.0f) * std::exp(-decay * t) * std::min(1.0f, (dur - t) * 40.0f);
        out[s0 + i] += y * env * gain;
    }
}

// Scales so that the loudest sample, of either sign, reaches peak. A silent or empty buffer is
// left as it is, which avoids dividing by zero.
void normalize(std::vector<float>& v, float peak) {
    float m = 0;
    for (float x : v) m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : v) x *= peak / m;
}

// Builds eight bars of four beats: 32 beats, about 14.5 s at 132 bpm or 19.2 s at 100. The chord
// progression runs twice, first under melodyA, then under melodyB. The last chord ends at beat
// 31.95 at the latest, so no tone lengthens the buffer and the loop stays on the beat.
std::vector<float> music(bool game) {
    // Four bars of a bright loop: bass, chords and a melody. The game track is faster and busier.
    float bpm = game ? 132.0f : 100.0f, beat = 60.0f / bpm;
    int bars = 8;
    std::vector<float> out(size_t(float(bars * 4) * beat * SoundSynth::kRate), 0.0f);
    const int prog[4][3] = {{60, 64, 67}, {57, 60, 64}, {65, 69, 72}, {67, 71, 74}};
    const int melodyA[16] = {72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 72, 74, 71, 67, 71};
    const int melodyB[16] = {76, 79, 81, 79, 76, 72, 74, 76, 77, 76, 74, 72, 71, 72, 74, 79};
    for (int bar = 0; bar < bars; ++bar) {
        const int* ch = prog[bar % 4];
        float t0 = float(bar * 4) * beat;
        for (int b = 0; b < 4; ++b) {
            // The bass plays the chord's lowest note two octaves down, 60 becoming 36. In the game
            // track the chords fall half a beat after it.
            tone(out, t0 + float(b) * beat, beat * 0.95f, midi(ch[0] - 24), 0.35f, 3.0f, 0.2f);
            for (int k = 0; k < 3; ++k)
                tone(out, t0 + float(b) * beat + (game ? beat * 0.5f : 0.0f), beat * 0.45f, midi(ch[k]),
                     0.08f, 7.0f, 0.3f);
        }
        const int* mel = (bar / 4) % 2 ? melodyB : melodyA;
        for (int n = 0; n < 4; ++n) {
            int note = mel[(bar % 4) * 4 + n];
            // The game track plays the melody an octave above the table, 72 becoming 84; the other
            // track plays it as written.
            tone(out, t0 + float(n) * beat, beat * 0.9f, midi(note + (game ? 0 : -12) + 12), 0.16f, 4.0f,
                 0.5f);
        }
    }
    // Wrap the tail of the last notes into the start so the loop has no click.
    normalize(out, 0.7f);
    // The gain rises from 0 at the first sample and falls to 0 at the last, over 256 samples each,
    // so the end meets the start at silence when the track repeats.
    size_t fade = 256;
    for (size_t i = 0; i < fade && i < out.size(); ++i) {
        float k = float(i) / float(fade);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
    return out;
}

using Recipe = std::function<void(std::vector<float>&, Noise&)>;

// Maps an effect's name to the function that draws it into an empty buffer. The table is built on
// the first call and lives until the program ends, so references and iterators into it stay valid.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r{
        // taps and refusals
        {"mp3/sound_djyx.mp3", [](auto& o, auto&) { tone(o, 0, 0.08f, 1400, 0.6f, 40, 0.2f); }},
        {"mp3/sound_djwx.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.14f, 220, 0.6f, 12, 0.9f);
             tone(o, 0.1f, 0.16f, 180, 0.6f, 12, 0.9f);
         }},
        // coins and money
        {"mp3/sound_jbgd.mp3",
         [](auto& o, auto&) {
             // The pitch alternates between 1975 and 2175 Hz. Each tone lasts 0.25 s but the next
             // starts after 0.07 s, so they ring over one another.
             for (int i = 0; i < 4; ++i)
                 tone(o, 0.07f * float(i), 0.25f, 1975 + 200 * float(i % 2), 0.35f, 14, 0.2f);
         }},
        {"mp3/sound_syj.mp3",
         [](auto& o, auto& n) { // cash register: bell, drawer slide
             tone(o, 0, 0.4f, 2637, 0.4f, 8, 0.1f);
             tone(o, 0.02f, 0.4f, 3520, 0.25f, 9, 0.1f);
             noise(o, 0.12f, 0.2f, 0.3f, 14, 0.2f, n);
         }},
        {"mp3/sound_fdx.mp3", [](auto& o, auto&) { tone(o, 0, 0.18f, 900, 0.45f, 10, 0.3f, 0.8f); }},
        {"mp3/sound_dlj.mp3",
         [](auto& o, auto&) {
             for (int i = 0; i < 3; ++i) tone(o, 0.05f * float(i), 0.3f, midi(84 + 4 * i), 0.35f, 10, 0.2f);
         }},
        // guests
        {"mp3/sound_cgk.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.5f, midi(81), 0.4f, 5, 0.1f);
             tone(o, 0.18f, 0.6f, midi(76), 0.4f, 5, 0.1f);
         }}, // door bell
        {"mp3/sound_gkxhcsm.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.22f, midi(72), 0.4f, 8, 0.4f, 0.3f);
             tone(o, 0.15f, 0.3f, midi(79), 0.4f, 8, 0.4f, 0.2f);
         }},
        {"mp3/sound_lgmkhzyq.mp3", [](auto& o, auto&) { tone(o, 0, 0.5f, 330, 0.45f, 5, 0.8f, -0.4f); }},
        {"mp3/sound_nggk.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.3f, 262, 0.5f, 6, 0.9f);
             tone(o, 0.2f, 0.35f, 247, 0.5f, 6, 0.9f);
         }},
        {"mp3/sound_ccmb.mp3",
         [](auto& o, auto&) {
             for (int i = 0; i < 3; ++i) tone(o, 0.09f * float(i), 0.2f, midi(79 + 5 * i), 0.35f, 9, 0.3f);
         }},
        // cooking
        {"mp3/sound_zcsq.mp3",
         [](auto& o, auto& n) { noise(o, 0, 1.6f, 0.35f, 0.3f, 0.6f, n, 0.02f); }}, // sizzling, loops
        {"mp3/sound_wcpzzwc.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.25f, midi(84), 0.4f, 7, 0.3f);
             tone(o, 0.1f, 0.4f, midi(88), 0.4f, 6, 0.3f);
         }},
        {"mp3/sound_ddzzc.mp3", [](auto& o, auto&) { tone(o, 0, 0.12f, 600, 0.45f, 25, 0.5f); }},
        {"mp3/sound_djdh.mp3",
         [](auto& o, auto& n) {
             noise(o, 0, 0.12f, 0.4f, 30, 0.5f, n);
             tone(o, 0, 0.12f, 500, 0.3f, 25, 0.3f);
         }},
        {"mp3/sound_ddh.mp3",
         [](auto& o, auto&) {
             for (int i = 0; i < 2; ++i) {
                 // Two pitches sound together for 0.35 s, then 0.15 s of silence passes before the
                 // second ring.
                 tone(o, 0.5f * float(i), 0.35f, 1250, 0.3f, 3, 0.1f);
                 tone(o, 0.5f * float(i), 0.35f, 1550, 0.3f, 3, 0.1f);
             }
         }}, // phone ring
        {"mp3/sound_hd.mp3", [](auto& o, auto&) { tone(o, 0, 0.35f, 520, 0.4f, 6, 0.3f, -0.5f); }},
        {"mp3/sound_hbcd.mp3",
         [](auto& o, auto& n) { noise(o, 0, 0.25f, 0.35f, 10, 0.08f, n); }}, // paper swish
        {"mp3/sound_zhd.mp3",
         [](auto& o, auto& n) {
             noise(o, 0, 0.3f, 0.4f, 9, 0.05f, n);
             tone(o, 0, 0.3f, 120, 0.4f, 8, 0.2f);
         }},
        // results and rewards
        {"mp3/sound_tgxx.mp3",
         [](auto& o, auto&) {
             const int m[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) tone(o, 0.12f * float(i), 0.5f, midi(m[i]), 0.35f, 4, 0.3f);
         }},
        {"mp3/sound_tgsb.mp3",
         [](auto& o, auto&) {
             const int m[] = {67, 63, 60};
             for (int i = 0; i < 3; ++i) tone(o, 0.2f * float(i), 0.5f, midi(m[i]), 0.35f, 3, 0.6f);
         }},
        {"mp3/sound_scsj.mp3",
         [](auto& o, auto&) {
             // A glide of 1.0 doubles the pitch, so this tone climbs from note 72 to 84, the note
             // the second tone holds.
             tone(o, 0, 0.6f, midi(72), 0.3f, 3, 0.3f, 1.0f);
             tone(o, 0.3f, 0.5f, midi(84), 0.3f, 5, 0.2f);
         }},
        {"mp3/sound_cjsj.mp3",
         [](auto& o, auto&) {
             for (int i = 0; i < 5; ++i) tone(o, 0.06f * float(i), 0.3f, midi(76 + 2 * i), 0.3f, 8, 0.2f);
         }},
        {"mp3/sound_lqcj.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.5f, midi(79), 0.35f, 4, 0.3f);
             tone(o, 0.08f, 0.5f, midi(83), 0.3f, 4, 0.3f);
             tone(o, 0.16f, 0.7f, midi(86), 0.3f, 4, 0.3f);
         }},
        {"mp3/sound_xxts.mp3",
         [](auto& o, auto&) {
             tone(o, 0, 0.25f, midi(88), 0.35f, 8, 0.1f);
             tone(o, 0.12f, 0.3f, midi(93), 0.3f, 8, 0.1f);
         }},
        {"mp3/sound_tlfdan.mp3", [](auto& o, auto&) { tone(o, 0, 0.3f, 400, 0.45f, 6, 0.3f, 1.5f); }},
        // roulette and capsules
        {"mp3/sound_zpzd.mp3",
         [](auto& o, auto&) {
             // The strong decay leaves about 5 % of the level after 0.05 s, so the ticks stay
             // separate at ten a second.
             for (int i = 0; i < 16; ++i) tone(o, 0.1f * float(i), 0.05f, 2000, 0.35f, 60, 0.1f);
         }}, // wheel ticks, loops
        {"mp3/sound_ndgd.mp3",
         [](auto& o, auto& n) {
             for (int i = 0; i < 8; ++i) {
                 noise(o, 0.2f * float(i), 0.15f, 0.25f, 20, 0.3f, n);
                 tone(o, 0.2f * float(i), 0.1f, 300 + 40 * float(i % 3), 0.2f, 20, 0.5f);
             }
         }},
        {"mp3/sound_dlzd.mp3",
         [](auto& o, auto& n) {
             noise(o, 0, 0.6f, 0.5f, 5, 0.03f, n);
             tone(o, 0, 0.5f, 80, 0.5f, 5, 0.3f);
         }}, // smoke puff
    };
    return r;
}

} // namespace

// The list is taken from the table's keys, so a new recipe appears here by itself, in sorted
// order. Music is not included.
const std::vector<std::string>& SoundSynth::effectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& entry : recipes()) v.push_back(entry.first);
        return v;
    }();
    return names;
}

// These strings must match the ones render compares with; a name it does not know yields no
// samples.
const std::vector<std::string>& SoundSynth::musicNames() {
    static const std::vector<std::string> names{"mp3/music_bg_normal.mp3", "mp3/music_bg_game.mp3"};
    return names;
}

// Returns an empty vector for an unknown name. Each call starts a new Noise, so an effect does not
// depend on what was rendered before it. Effects peak at 0.8, while music is scaled to 0.7 before
// its fade.
std::vector<float> SoundSynth::render(const std::string& name) {
    if (name == "mp3/music_bg_normal.mp3") return music(false);
    if (name == "mp3/music_bg_game.mp3") return music(true);
    auto it = recipes().find(name);
    if (it == recipes().end()) return {};
    std::vector<float> out;
    Noise rng;
    it->second(out, rng);
    normalize(out, 0.8f);
    return out;
}

// Returns the whole MP3 stream as bytes. The settings have to be made before lame_init_params,
// which fixes them for the encoding.
std::string Mp3Encoder::encode(const std::vector<float>& mono, int sampleRate, int kbps) {
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, sampleRate);
    lame_set_out_samplerate(gf, sampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // With the tag on, LAME puts an information frame at the start that has to be filled in after
    // encoding; without it the output can simply be appended.
    lame_set_bWriteVbrTag(gf, 0);
    lame_init_params(gf);
    std::vector<short> pcm(mono.size());
    // Clamping keeps the product within a short: full level gives 32000, below the limit of 32767.
    for (size_t i = 0; i < mono.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f));
    std::string out;
    // Sized for the worst case of the whole input, 1.25 bytes a sample plus 7200, though each call
    // encodes at most 8192 samples. The constants leave room for the flush even when there is no
    // input.
    std::vector<unsigned char> buf(mono.size() * 5 / 4 + 7200 + 8192);
    const size_t chunk = 8192;
    for (size_t off = 0; off < pcm.size(); off += chunk) {
        int n = int(std::min(chunk, pcm.size() - off));
        int w = lame_encode_buffer(gf, pcm.data() + off, pcm.data() + off, n, buf.data(), int(buf.size()));
        // LAME may hold samples back and return 0, and errors are negative; only a positive count
        // means bytes to append.
        if (w > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
    }
    // Brings out the frames still held inside the encoder; without it the end of the sound would
    // be lost. It has to come before lame_close.
    int w = lame_encode_flush(gf, buf.data(), int(buf.size()));
    if (w > 0) out.append(reinterpret_cast<char*>(buf.data()), size_t(w));
    lame_close(gf);
    return out;
}

} // namespace assetgen
