#pragma once
#include "tools/assetgen/Manifest.h"
#include <string>
#include <vector>

namespace assetgen {

// One thing a studio's art folder gets wrong. Kinds: "missing", "size", "frame", "format", "text".
struct ArtFinding {
    std::string kind;
    std::string text;
};

// Compares a folder of art, laid out as the pack is (sheets under pvr/, standalone images, bmFont/,
// lz/, skeleton/, mp3/, fonts/, language_.json), with the generated pack it replaces: what is missing,
// which images have another size than the generated one the layout was made for, which frames a sheet
// lacks or names differently, which files will not load and which texts or languages are missing.
// Files are read through the engine's own loaders, so "will not load" means what the game would say.
class ArtCheck {
public:
    ArtCheck(const Manifest& manifest, std::string packDir, std::string artDir);
    std::vector<ArtFinding> run();

private:
    void checkSheets();
    void checkStandaloneImages();
    void checkBitmapFonts();
    void checkParticles();
    void checkArmatures();
    void checkSounds();
    void checkVectorFonts();
    void checkTexts();
    void checkUnreadFormats();
    void add(const std::string& kind, const std::string& text) { findings_.push_back({kind, text}); }

    const Manifest& manifest_;
    std::string pack_, art_;
    std::vector<ArtFinding> findings_;
};

} // namespace assetgen
