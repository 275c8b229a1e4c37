#pragma once
#include "tools/assetgen/LanguageFile.h"
#include "tools/assetgen/Manifest.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct BuildOptions {
    std::string sourceDir;  // assets/ of the checkout: manifest.txt, language_.json, art/
    std::string outDir;     // the pack root
    std::string contactDir; // when set: overview PNGs instead of the pack
    std::string only;       // when set: only images, sheets and files whose name contains it
    int threads = 2;
    bool listOnly = false;
    uint32_t key[4] = {0, 0, 0, 0};
    std::string latinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::string cjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
};

// Builds the whole pack: images, sheets, standalone files, fonts, effects, armatures, sounds
// and the language file. Stops at the first error and says what failed.
class PackBuilder {
public:
    explicit PackBuilder(BuildOptions options) : opt_(std::move(options)) {}
    bool run(std::string& error);
    // Runs fn(i) for i in [0, n) on the given number of threads.
    static void parallelFor(size_t n, int threads, const std::function<void(size_t)>& fn);

private:
    bool wanted(const std::string& name) const {
        return opt_.only.empty() || name.find(opt_.only) != std::string::npos;
    }
    BuildOptions opt_;
};

} // namespace assetgen
