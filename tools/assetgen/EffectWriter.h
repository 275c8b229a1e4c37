#pragma once
#include "tools/assetgen/Painter.h"
#include <string>
#include <vector>

namespace assetgen {

// A file of the pack held in memory until it is written.
struct OutFile {
    std::string path; // relative to the pack root
    std::string bytes;
};

// Particle-designer effects under "lz/" and frame armatures under "skeleton/".
class EffectWriter {
public:
    static const std::vector<std::string>& particleNames(); // "lz/particle_cash.plist", ...
    static std::vector<OutFile> particle(const std::string& plistName, const Painter& painter,
                                         std::string& error);

    struct ArmatureSpec {
        std::string file;     // "skeleton/jinbi_1" (the .png, .plist and .xml share it)
        std::string armature; // "jinbidonghua1"
        int frames;
        float frameDuration;
        int loop; // 1 loops, 0 plays once
        int width, height;
        // Frames of a second, once-played movement "scatter" (the coin piles burst when collected).
        int scatterFrames = 0;
    };
    static const std::vector<ArmatureSpec>& armatures();
    static std::vector<OutFile> armature(const ArmatureSpec& desc, const Painter& painter,
                                         std::string& error);
    static std::string frameName(const ArmatureSpec& desc, int i);
};

} // namespace assetgen
