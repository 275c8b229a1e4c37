#pragma once
#include "engine/render/Renderer.h"
#include <SDL.h>
#include <memory>
#include <string>

namespace tk {

class Scene;
class SdlRenderBackend;

// Renders scenes with SDL's software renderer into an RGBA surface of a fixed pixel size; used
// for screenshots and pixel tests. Design units map to pixels by frame height / visible height,
// the visible origin at the bottom-left pixel.
class OffscreenRenderer {
public:
    // Null when SDL cannot make the surface or renderer (logged).
    static std::unique_ptr<OffscreenRenderer> create(int width, int height);
    ~OffscreenRenderer();

    void render(Scene& scene, Color4B clear = {0, 0, 0, 255});
    Renderer& renderer() { return *renderer_; }
    // Pixel at (x, y), y down from the top row, as R, G, B, A.
    Color4B pixel(int x, int y) const;
    bool savePng(const std::string& path) const;
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }

private:
    OffscreenRenderer() = default;
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SdlRenderBackend* backend_ = nullptr; // owned by renderer_
    std::unique_ptr<Renderer> renderer_;
};

// One frame of the scene into a PNG file; false (logged) when it cannot be made or written.
bool renderSceneToPng(Scene& scene, int frameW, int frameH, const std::string& pngPath);

} // namespace tk
