#pragma once
// A 64x64 software surface with a backend of its own that may leave out parts of textures, for tests that
// compare what two backends draw.
#include "engine/render/sdl/SdlRenderBackend.h"
#include <SDL.h>
#include <memory>
#include <vector>

namespace rt {

struct SoftwareCanvas {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<tk::SdlRenderBackend> backend = std::make_unique<tk::SdlRenderBackend>(sdl);
    explicit SoftwareCanvas(bool crop) {
        backend->setView({0, 0}, 1, 64);
        backend->setCropClearEdges(crop);
    }
    ~SoftwareCanvas() {
        backend.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;
    // The surface's pixels, row by row.
    std::vector<uint8_t> pixels() const {
        SDL_RenderFlush(sdl);
        auto* p = static_cast<const uint8_t*>(surface->pixels);
        std::vector<uint8_t> out;
        for (int y = 0; y < 64; ++y)
            out.insert(out.end(), p + y * surface->pitch, p + y * surface->pitch + 64 * 4);
        return out;
    }
};

} // namespace rt
