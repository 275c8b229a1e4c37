#pragma once
#include <array>
#include <string>

// Sprite sheets by number (base + ".plist" frames, base + ".pvr.ccz" texture). A sheet is loaded once; the
// flags start over when the director resets, because the reset empties the frame cache.
class ImageControl {
public:
    static constexpr int kSheetCount = 47;
    static const std::array<const char*, kSheetCount> kSheetNames;
    static std::array<bool, kSheetCount> bImageLoadFlag;

    // Base name of sheet `id`; empty for a number outside the table.
    static std::string sheetBase(int id);
    // Loads the sheet unless it is loaded. False for an unknown id or a sheet that failed to load
    // (the engine logs the missing file; the next call tries again).
    static bool initImageResourse(int id);
    static bool isImageLoaded(int id);
    // Registers an armature with the engine: image name + ".png", frames name + ".plist", and
    // `config`, or name + ".xml" when `config` is empty. False when its description cannot be read.
    static bool addArmatureFileInfoControl(const std::string& name, const std::string& config);
    struct ArmatureFiles {
        std::string image, plist, config;
    };
    static ArmatureFiles armatureFiles(const std::string& name, const std::string& config);
    // Every flag false again.
    static void resetLoadFlags();
};
