// layoutcheck --manifest assets/manifest.txt [--allow FILE] [--root DIR] DIR...
// Judges every screen of the given folders: each NAME.json tree dump with its NAME.png screenshot.
// Screens are named by their path from --root (default: the folder given).
#include "AllowList.h"
#include "Coverage.h"
#include "LayoutChecker.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace layoutcheck;

namespace {

// The height is fixed and each screen's design width follows from the proportions of its
// screenshot.
constexpr float kDesignHeight = 1385.0f;
// 4 x 4 pixel blocks of the (small) check frames; a few of them are a real hole, not a stray pixel.
constexpr int kCell = 4;
// Compared with >, so three black cells still pass and a fourth gives an "uncovered" finding.
constexpr int kMaxBlackCells = 3;

// Leaves out untouched when the file cannot be opened; an empty file counts as read and gives an
// empty string.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Returns the exit status 2, so main can report a bad call and leave in one statement.
int usage(const char* why) {
    std::fprintf(stderr,
                 "layoutcheck: %s\nusage: layoutcheck --manifest FILE [--allow FILE] [--root DIR] DIR...\n",
                 why);
    return 2;
}

} // namespace

// Exit status: 2 for bad arguments or an unreadable manifest or allow list, 1 when a screen failed
// or none was checked, 0 otherwise.
int main(int argc, char** argv) {
    std::string manifestPath, allowPath, root;
    std::vector<fs::path> dirs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that comes last, without its value, fails the i + 1 test and ends up reported
        // as unknown.
        if (a == "--manifest" && i + 1 < argc)
            manifestPath = argv[++i];
        else if (a == "--allow" && i + 1 < argc)
            allowPath = argv[++i];
        else if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (!a.empty() && a[0] == '-')
            return usage(("unknown option " + a).c_str());
        else
            dirs.emplace_back(a);
    }
    if (manifestPath.empty() || dirs.empty()) return usage("a manifest and at least one folder are needed");
    std::string text;
    if (!readFile(manifestPath, text)) return usage(("cannot read " + manifestPath).c_str());
    AssetKinds kinds = AssetKinds::fromManifest(text);
    AllowList allow;
    if (!allowPath.empty()) {
        std::string error;
        if (!readFile(allowPath, text)) return usage(("cannot read " + allowPath).c_str());
        if (!AllowList::parse(text, allowPath, allow, error)) {
            std::fprintf(stderr, "layoutcheck: %s\n", error.c_str());
            return 2;
        }
    }

    int screens = 0, failures = 0, allowed = 0;
    for (const fs::path& dir : dirs) {
        if (!fs::is_directory(dir)) return usage(("not a folder: " + dir.string()).c_str());
        std::vector<fs::path> dumps;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() == ".json") dumps.push_back(e.path());
        // Directory iteration has no defined order; sorting keeps the report the same from run to
        // run.
        std::sort(dumps.begin(), dumps.end());
        for (const fs::path& json : dumps) {
            fs::path png = fs::path(json).replace_extension(".png");
            // With --root shots, shots/menu/main.json becomes menu/main. The allow list is matched
            // against this name, so a different root changes which entries apply.
            std::string screen =
                fs::relative(json, root.empty() ? dir : fs::path(root)).replace_extension().string();
            if (!fs::exists(png)) {
                std::printf("FAIL %s: no screenshot %s beside its tree dump\n", screen.c_str(), png.c_str());
                ++failures;
                continue;
            }
            std::string error;
            // An empty placeholder that load fills; its size is used only after load has
            // succeeded.
            Coverage shot(0, 0, {});
            // readFile sets no message, so an error that is still empty falls back to "cannot
            // read".
            if (!readFile(json, text) || !Coverage::load(png.string(), shot, error)) {
                std::printf("FAIL %s: %s\n", screen.c_str(), error.empty() ? "cannot read" : error.c_str());
                ++failures;
                continue;
            }
            auto nodes = parseTree(text, error);
            if (nodes.empty()) {
                std::printf("FAIL %s: %s\n", screen.c_str(), error.c_str());
                ++failures;
                continue;
            }
            // Counted only once both the dump and the screenshot have loaded; the earlier exits
            // add to failures alone.
            ++screens;
            // A 500x1000 screenshot gives 1385 * 500 / 1000 = 692.5 design units of width.
            float width = kDesignHeight * float(shot.width()) / float(shot.height());
            std::printf("visited %s (%dx%d)\n", screen.c_str(), shot.width(), shot.height());
            auto findings = LayoutChecker(kinds, width, kDesignHeight).check(nodes);
            std::string where;
            // Added to the layout findings before the loop below, so a black area can be allowed
            // like any other finding.
            if (shot.blackCells(kCell, kDesignHeight, where) > kMaxBlackCells)
                findings.push_back({"uncovered", "black area " + where});
            for (const Finding& f : findings) {
                // An allowed finding is counted for the summary but not printed, and does not
                // affect the exit status.
                if (allow.allows(screen, f)) {
                    ++allowed;
                    continue;
                }
                std::printf("FAIL %s: %s %s\n", screen.c_str(), f.rule.c_str(), f.node.c_str());
                ++failures;
            }
        }
    }
    std::printf("layoutcheck: %d screens, %d findings, %d allowed\n", screens, failures, allowed);
    // Without this test a run over folders that hold no dumps would have zero failures and pass.
    if (screens == 0) {
        std::printf("layoutcheck: no screen found: nothing was checked\n");
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
