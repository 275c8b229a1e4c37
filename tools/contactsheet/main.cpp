// contactsheet --out FILE [--columns N] [--cell W] [--title TEXT] LIST
// One overview page: every picture of LIST (lines "caption<TAB>path.png") scaled into a grid of cells
// W pixels wide (the height follows the first picture's shape), each with its caption under it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// If this file cannot be opened the fonts stay null, and the page is still written, without title
// or captions.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// kGap separates cells from each other and from the page edge, kCaption is the height kept under
// each picture, and kTitle is a strip at the top that is kept even without a title.
constexpr int kGap = 8, kCaption = 18, kTitle = 40;

struct Entry {
    std::string caption, path;
};

// Returns the exit code, so that main can report and leave in one statement.
int fail(const std::string& why) {
    std::fprintf(stderr, "contactsheet: %s\n", why.c_str());
    return 1;
}

void text(SDL_Surface* page, TTF_Font* font, const std::string& s, int x, int y, int maxWidth) {
    if (!font || s.empty()) return;
    SDL_Surface* t = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{40, 40, 40, 255});
    if (!t) return;
    // Text that is too wide is cut off on the right, not scaled: both rectangles get the same
    // cropped size.
    SDL_Rect src{0, 0, std::min(t->w, maxWidth), t->h}, dst{x, y, src.w, src.h};
    SDL_BlitSurface(t, &src, page, &dst);
    SDL_FreeSurface(t);
}

} // namespace

// Reads the list, sizes the page from the first picture, fills the grid row by row and saves it as
// a PNG.
int main(int argc, char** argv) {
    std::string out, list, title;
    int columns = 8, cell = 180;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that lacks its value fails its test and ends at the error below, because it
        // starts with a dash. A bare word is the list file, and the last one wins. Columns are
        // kept at 1 or more because they are a divisor later on.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--columns" && i + 1 < argc)
            columns = std::max(1, std::atoi(argv[++i]));
        else if (a == "--cell" && i + 1 < argc)
            cell = std::max(16, std::atoi(argv[++i]));
        else if (a == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (!a.empty() && a[0] != '-')
            list = a;
        else
            return fail("unknown option " + a +
                        "\nusage: contactsheet --out FILE [--columns N] [--cell W] "
                        "[--title TEXT] LIST");
    }
    if (out.empty() || list.empty()) return fail("--out and a list file are needed");
    std::ifstream in(list);
    if (!in) return fail("cannot read " + list);
    std::vector<Entry> entries;
    for (std::string line; std::getline(in, line);) {
        size_t tab = line.find('\t');
        // Lines without a tab, such as blank ones, are skipped. Only the first tab separates, so a
        // caption cannot contain one.
        if (tab == std::string::npos) continue;
        entries.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    if (entries.empty()) return fail(list + " names no picture");

    // This picture is loaded just for its shape and again in the loop. Failing to read it ends the
    // run, since no cell height can be worked out, while later pictures may be missing.
    SDL_Surface* first = IMG_Load(entries[0].path.c_str());
    if (!first) return fail("cannot read " + entries[0].path);
    // A 640x360 picture in a cell 180 wide gives 180 * 360 / 640 = 101 rows.
    int cellH = cell * first->h / std::max(1, first->w);
    SDL_FreeSurface(first);
    // Rounds up: 17 pictures in 8 columns give (17 + 7) / 8 = 3 rows.
    int rows = (int(entries.size()) + columns - 1) / columns;
    // With 8 columns of 180 this is 8 + 8 * 188 = 1512; the extra gap is the left margin.
    int pageW = kGap + columns * (cell + kGap);
    int pageH = kTitle + kGap + rows * (cellH + kCaption + kGap);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, pageW, pageH, 32, SDL_PIXELFORMAT_RGBA32);
    if (!page) return fail(SDL_GetError());
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 235, 235, 235, 255));
    TTF_Init();
    TTF_Font* small = TTF_OpenFont(kFont, 11);
    TTF_Font* big = TTF_OpenFont(kFont, 22);
    text(page, big, title, kGap, 8, pageW - 2 * kGap);
    for (size_t i = 0; i < entries.size(); ++i) {
        // Index 10 with 8 columns is column 2 of row 1, so x = 8 + 2 * 188 = 384. The steps must
        // match the ones used for the page size, or cells would run off the page.
        int x = kGap + int(i % size_t(columns)) * (cell + kGap);
        int y = kTitle + kGap + int(i / size_t(columns)) * (cellH + kCaption + kGap);
        SDL_Surface* pic = IMG_Load(entries[i].path.c_str());
        if (!pic) {
            std::fprintf(stderr, "contactsheet: cannot read %s\n", entries[i].path.c_str());
            // The cell stays empty, and the later pictures keep their places because the position
            // comes from the index.
            continue;
        }
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(pic, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(pic);
        if (!rgba) continue;
        // With blending off the picture's pixels replace the grey page, alpha included, instead of
        // being mixed with it.
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
        // Each picture is stretched to the first one's shape, so one with other proportions looks
        // distorted.
        SDL_Rect dst{x, y, cell, cellH};
        SDL_BlitScaled(rgba, nullptr, page, &dst);
        SDL_FreeSurface(rgba);
        // The caption is cut at the cell's width so that it cannot run into its neighbour.
        text(page, small, entries[i].caption, x, y + cellH + 2, cell);
    }
    // Fonts have to be closed while SDL_ttf is still running.
    if (small) TTF_CloseFont(small);
    if (big) TTF_CloseFont(big);
    TTF_Quit();
    // The result is kept so that the page is freed on failure as well.
    int rc = IMG_SavePNG(page, out.c_str());
    SDL_FreeSurface(page);
    if (rc != 0) return fail("cannot write " + out);
    std::printf("%s: %zu pictures\n", out.c_str(), entries.size());
    return 0;
}
