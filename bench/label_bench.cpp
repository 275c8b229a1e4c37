// Label layout cost: TrueType (wrap + rasterise) and bitmap font (glyph quads), short and long text.
// Each iteration changes the text, so every iteration is a full layout.
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/render/font/FontCache.h"
#include "engine/scene/Label.h"
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

using namespace tk;

namespace {

const std::string kShort = "Coins 12345";
const std::string kLong =
    "Serve every guest before their hearts run out: tap the ingredients into the tray, cook the dish on "
    "the right kitchenware, then tap the guest who ordered it. Collect the coins they leave on the counter "
    "to fill the star bar and finish the shift with three stars.";

// An ASCII bitmap font: 16 x 6 cells of 16 x 24 on one 256 x 256 page, in a scratch folder.
std::string makeBitmapFont() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir = (std::filesystem::temp_directory_path() / "tavok-label-bench").string();
    std::filesystem::create_directories(dir);
    std::ofstream fnt(dir + "/bench.fnt");
    fnt << "info face=\"Bench\" size=24\ncommon lineHeight=28 base=22 scaleW=256 scaleH=256 pages=1\n"
        << "page id=0 file=\"bench_0.png\"\nchars count=95\n";
    for (int c = 32; c < 127; ++c) {
        int i = c - 32;
        fnt << "char id=" << c << " x=" << (i % 16) * 16 << " y=" << (i / 16) * 24
            << " width=14 height=22 xoffset=1 yoffset=2 xadvance=15 page=0\n";
    }
    fnt << "kerning first=65 second=86 amount=-2\n";
    fnt.close();
    std::vector<uint8_t> px(256 * 256 * 4, 255);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 256, 256, 32, 256 * 4, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(s, (dir + "/bench_0.png").c_str());
    SDL_FreeSurface(s);
    FileUtils::getInstance().setSearchPaths({dir + "/"});
    return dir;
}

// Two texts that differ only at the end, so the label lays out each time.
void runLayouts(benchmark::State& state, Label& label, const std::string& text) {
    std::string a = text + "1", b = text + "2";
    bool flip = false;
    for (auto _ : state) {
        label.setString(flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(label.getContentSize());
    }
    state.SetLabel(std::to_string(text.size()) + " chars, " + std::to_string(label.getStringNumLines()) +
                   " lines");
}

void BM_LabelTTF(benchmark::State& state, const std::string& text) {
    auto label = Label::createWithSystemFont("", "", 24, Size(400, 0));
    runLayouts(state, *label, text);
}

void BM_LabelBMFont(benchmark::State& state, const std::string& text) {
    makeBitmapFont();
    auto label = Label::createWithBMFont("bench.fnt", "", TextHAlignment::CENTER, 400);
    runLayouts(state, *label, text);
}

BENCHMARK_CAPTURE(BM_LabelTTF, short_text, kShort);
BENCHMARK_CAPTURE(BM_LabelTTF, long_text, kLong);
BENCHMARK_CAPTURE(BM_LabelBMFont, short_text, kShort);
BENCHMARK_CAPTURE(BM_LabelBMFont, long_text, kLong);

} // namespace
