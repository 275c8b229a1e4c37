/*
 * Draws a scene through the regular Renderer and SDL backend into a memory surface that can then
 * be read or saved. create builds the chain of surface, SDL renderer, backend and Renderer, and
 * the destructor takes it down in reverse. render must run before pixel or savePng have a frame to
 * show.
 */
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/Scene.h"
#include <SDL_image.h>

namespace tk {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        logError("offscreen renderer: bad frame size " + std::to_string(width) + "x" +
                 std::to_string(height));
        return nullptr;
    }
    std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
    r->width_ = width, r->height_ = height;
    // RGBA32 means R, G, B, A in memory order on any host, which pixel() relies on.
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->surface_) {
        logError(std::string("offscreen renderer: ") + SDL_GetError());
        // The destructor copes with a half-built object, so early returns free what was already
        // made.
        return nullptr;
    }
    r->sdl_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->sdl_) {
        logError(std::string("offscreen renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto backend = std::make_unique<SdlRenderBackend>(r->sdl_);
    // Taken before the move, which leaves the local pointer empty.
    r->backend_ = backend.get();
    r->renderer_ = std::make_unique<Renderer>(std::move(backend));
    return r;
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer_.reset(); // backend textures go before the SDL renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::render(Scene& scene, Color4B clear) {
    auto* d = Director::getInstance();
    Size visible = d->getVisibleSize();
    // A 720-pixel frame showing 360 units gives 2 pixels per unit; width plays no part.
    float ppu = visible.height > 0 ? float(height_) / visible.height : 1.0f;
    backend_->setView(d->getVisibleOrigin(), ppu, height_);
    renderer_->render(scene, clear);
    // SDL may queue draws until now, so the surface is complete only after this call.
    SDL_RenderPresent(sdl_);
}

Color4B OffscreenRenderer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // Rows are stepped by pitch, as SDL may pad them beyond width * 4.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    const uint8_t* p = row + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenRenderer::savePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        logError("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

bool renderSceneToPng(Scene& scene, int frameW, int frameH, const std::string& pngPath) {
    auto r = OffscreenRenderer::create(frameW, frameH);
    if (!r) return false;
    r->render(scene);
    return r->savePng(pngPath);
}

} // namespace tk
