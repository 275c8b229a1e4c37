// assetgen: builds Tavok's placeholder asset pack from assets/ (see README.md next to this file).
#include "engine/render/formats/Ccz.h"
#include "tools/assetgen/ArtCheck.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/PackBuilder.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#ifndef TAVOK_PVR_KEY
#error "TAVOK_PVR_KEY must come from the build configuration"
#endif

namespace {

void usage() {
    std::fprintf(
        stderr,
        "usage: assetgen --out DIR [--source DIR] [--threads N] [--only TEXT]\n"
        "       assetgen --contact-sheets DIR [--source DIR]\n"
        "       assetgen --list [--source DIR]   (every image pattern and the names it expands to)\n"
        "       assetgen --check-art DIR [--pack DIR] [--source DIR]   (a studio's art against the pack)\n");
}

// Prints one line per finding; 0 when the folder has nothing to report, 1 when it has.
int checkArt(const std::string& sourceDir, const std::string& packDir, const std::string& artDir) {
    std::string error;
    auto m = assetgen::Manifest::load(sourceDir + "/manifest.txt", error);
    if (!m) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        // A manifest that cannot be loaded returns 2, which keeps 1 free to mean that there are
        // findings.
        return 2;
    }
    // The macro has to expand to a comma-separated list of at most four integers, which the braces
    // turn into the key's words.
    const uint32_t key[4] = {TAVOK_PVR_KEY};
    tk::setTextureArchiveKey(key[0], key[1], key[2], key[3]);
    SDL_SetMainReady();
    TTF_Init();
    // JPEG support is asked for here as well, while the build path in main asks for PNG alone.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // The ArtCheck object is a temporary that is gone at the end of this statement, before the two
    // libraries are shut down. The findings outlive it and are printed afterwards.
    auto findings = assetgen::ArtCheck(*m, packDir, artDir).run();
    IMG_Quit();
    TTF_Quit();
    for (const auto& f : findings) std::printf("%s: %s\n", f.kind.c_str(), f.text.c_str());
    if (findings.empty())
        std::printf("art check: %s has everything the pack has\n", artDir.c_str());
    else
        std::printf("art check: %zu finding%s\n", findings.size(), findings.size() == 1 ? "" : "s");
    return findings.empty() ? 0 : 1;
}

} // namespace

// Parses the options first, then runs a single mode: --check-art wins over --list, and --list wins
// over building. Wrong usage returns 2; a failed listing or build returns 1.
int main(int argc, char** argv) {
    assetgen::BuildOptions opt;
    opt.sourceDir = TAVOK_ASSET_SOURCE_DIR;
    // hardware_concurrency() may return 0 when the count is unknown, which becomes 1 thread; 16
    // cores become 4. The cap holds for this default only, as --threads can ask for more.
    opt.threads = int(std::max(1u, std::min(std::thread::hardware_concurrency(), 4u)));
    std::string artDir, packDir = TAVOK_ASSET_PACK_DIR;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and moves i past it. When the option is the last argument
        // this returns false, so the chain below falls through to the usage text.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // value() runs only after its option name has matched, so i moves on for that option
        // alone. For --threads, text that is not a number reads as 0 and is raised to 1.
        if (a == "--out" && value(v))
            opt.outDir = v;
        else if (a == "--contact-sheets" && value(v))
            opt.contactDir = v;
        else if (a == "--source" && value(v))
            opt.sourceDir = v;
        else if (a == "--only" && value(v))
            opt.only = v;
        else if (a == "--threads" && value(v))
            opt.threads = std::max(1, std::atoi(v.c_str()));
        else if (a == "--check-art" && value(v))
            artDir = v;
        else if (a == "--pack" && value(v))
            packDir = v;
        else if (a == "--list")
            opt.listOnly = true;
        else {
            usage();
            return 2;
        }
    }
    if (!artDir.empty()) {
        if (!std::filesystem::is_directory(artDir) || !std::filesystem::is_directory(packDir)) {
            // The art folder is tested first, so when both are wrong the message names that one.
            std::fprintf(stderr, "assetgen: %s is not a folder\n",
                         std::filesystem::is_directory(artDir) ? packDir.c_str() : artDir.c_str());
            return 2;
        }
        return checkArt(opt.sourceDir, packDir, artDir);
    }
    // Listing needs just the manifest, so it returns before any SDL library is started.
    if (opt.listOnly) {
        std::string error;
        auto m = assetgen::Manifest::load(opt.sourceDir + "/manifest.txt", error);
        if (!m) {
            std::fprintf(stderr, "assetgen: %s\n", error.c_str());
            return 1;
        }
        // One line per pattern and name it expands to, for the coverage test.
        for (const auto& p : m->patterns())
            for (const auto& n : m->expand(p)) std::printf("%s\t%s\n", p.c_str(), n.c_str());
        return 0;
    }
    // The two are equal when both folders are given or neither is; exactly one must be set.
    if (opt.outDir.empty() == opt.contactDir.empty()) {
        usage();
        return 2;
    }
    const uint32_t key[4] = {TAVOK_PVR_KEY};
    // Arrays cannot be assigned, hence the copy; opt.key must have room for four 32-bit words.
    std::memcpy(opt.key, key, sizeof key);
    SDL_SetMainReady();
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    std::string error;
    // The builder is a temporary, so its destructor runs before IMG_Quit and TTF_Quit. The error
    // text is kept in a local string and can be printed after them.
    bool ok = assetgen::PackBuilder(opt).run(error);
    IMG_Quit();
    TTF_Quit();
    if (!ok) {
        std::fprintf(stderr, "assetgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
