/*
 * Moves pixels between memory and PNG files, and writes plain byte files. Both writers fill a
 * temporary neighbour and rename it onto the final path, so a failed write leaves an earlier file
 * there as it was. The functions keep no object state: the return value tells success and error
 * carries the reason. PNG encoding and decoding share one lock, while row copies and renames run
 * outside it.
 */
#include "tools/assetgen/ImageIo.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace assetgen {

namespace fs = std::filesystem;

static std::mutex& pngMutex() {
    // libpng keeps no shared state, but SDL's error string is global; one lock keeps messages honest.
    static std::mutex m;
    return m;
}

bool ImageIo::savePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                      std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, so rgba needs no
    // reordering. It must hold width * height * 4 bytes.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    // Rows go one by one because the surface's pitch may exceed width * 4; a single block copy
    // would then shift the rows after the first.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch),
                    rgba.data() + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    std::string tmp = path + ".part";
    int rc;
    {
        std::lock_guard<std::mutex> lock(pngMutex());
        rc = IMG_SavePNG(s, tmp.c_str());
        if (rc != 0) error = "cannot write " + path + ": " + IMG_GetError();
    }
    SDL_FreeSurface(s);
    if (rc != 0) return false;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot move " + tmp + " into place: " + ec.message();
        return false;
    }
    return true;
}

std::optional<ImageIo::Image> ImageIo::loadPng(const std::string& path, std::string& error) {
    SDL_Surface* raw;
    {
        std::lock_guard<std::mutex> lock(pngMutex());
        raw = IMG_Load(path.c_str());
        if (!raw) error = "cannot read " + path + ": " + IMG_GetError();
    }
    if (!raw) return std::nullopt;
    // Whatever pixel format the file had, this leaves four bytes a pixel, which the row copy below
    // relies on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        error = "cannot convert " + path;
        return std::nullopt;
    }
    Image img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(img.rgba.data() + size_t(y) * size_t(s->w) * 4,
                    static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), size_t(s->w) * 4);
    SDL_FreeSurface(s);
    return img;
}

bool ImageIo::writeFile(const std::string& path, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string tmp = path + ".part";
    {
        // The enclosing block closes the stream, and so flushes it, before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        if (!f) {
            error = "cannot write " + path;
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        error = "cannot move " + tmp + " into place: " + ec.message();
        return false;
    }
    return true;
}

} // namespace assetgen
