#pragma once
#include <array>
#include <cstdint>
#include <string>

// Music and effects through tk::AudioEngine, obeying the player's switches. Looping effects that
// must come back after a pause keep their handles in loopSlots: slot 5 the shift's cooking sound,
// 7 the roulette wheel, 9 the capsule machine.
class SoundData {
public:
    static constexpr size_t kLoopSlotCount = 10;
    static constexpr size_t kCookSlot = 5, kRouletteSlot = 7, kCapsuleSlot = 9;

    static SoundData* getInstance();
    // Every field back to its first value (tests, starting over).
    static void reset();

    // The switches from the save: music on while "RRR" is 0, sound on while "SSS" is 0.
    void loadSwitches();

    // Nothing while music is off, or while `file` is already the music playing; else loops `file`
    // at musicVolume.
    void playMusic(const std::string& file);
    void pauseMusic();
    // Paused music resumes where it stopped; stopped music starts currentMusic again.
    void resumeMusic();
    // The effect's handle, or 0 while sound is off.
    unsigned playSound(const std::string& file, bool loop = false);
    void stopSound(unsigned handle);
    // Also forgets every loop slot, whatever the switch says.
    void stopAllSound();
    void pauseSound();
    // Only the effects in loopSlots resume; paused one-shots stay paused.
    void resumeSound();

    float musicVolume = 0.8f;
    bool musicOn = true;
    bool soundOn = false;
    std::array<unsigned, kLoopSlotCount> loopSlots{};
    std::string currentMusic;

private:
    SoundData() = default;
};
