#pragma once
#include "engine/core/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include <SDL.h>
#include <functional>
#include <memory>
#include <string>

namespace tk {

class Scene;
class SdlRenderBackend;

// The desktop window: an SDL_Renderer (vsync) drawing the design area scaled to the window,
// and the event pump that turns mouse buttons into touches, Escape/Backspace into the back key,
// closing into a quit request and focus or minimising into background/foreground.
class SdlWindow {
public:
    // Null (logged) when SDL cannot open a window.
    static std::unique_ptr<SdlWindow> create(const std::string& title, int width, int height);
    // The usable area of the first display (work area without panels), in pixels; false when SDL has
    // no display to ask.
    static bool usableScreenSize(int& width, int& height);
    ~SdlWindow();

    // Handles every pending event; false once the window has been asked to close.
    bool pumpEvents();
    bool quitRequested() const { return quit_; }
    // Draws a frame; without present the frame stays in the back buffer (for a screenshot first).
    void render(Scene& scene, Color4B clear = {0, 0, 0, 255}, bool present = true);
    void present();
    // The frame drawn but not yet presented, as a PNG read back from the renderer.
    bool saveScreenshot(const std::string& pngPath) const;
    void setOnBackground(std::function<void()> f) { onBackground_ = std::move(f); }
    void setOnForeground(std::function<void()> f) { onForeground_ = std::move(f); }
    // Where touches and the back key go; by default straight to the Director's event dispatcher.
    // A host that records its input routes them through itself.
    using TouchHandler = std::function<void(TouchPhase, Vec2)>;
    using KeyHandler = std::function<void(KeyCode, bool down)>;
    void setInputHandlers(TouchHandler touch, KeyHandler key);
    Renderer& renderer() { return *renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    // Window pixels (y down) to design units through the Director's view.
    Vec2 windowToDesign(int x, int y) const;

private:
    SdlWindow() = default;
    void setBackground(bool bg);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SdlRenderBackend* backend_ = nullptr; // owned by renderer_
    std::unique_ptr<Renderer> renderer_;
    void sendTouch(TouchPhase phase, Vec2 p);
    void sendKey(KeyCode key, bool down);
    std::function<void()> onBackground_, onForeground_;
    TouchHandler onTouch_;
    KeyHandler onKey_;
    bool quit_ = false, mouseDown_ = false, background_ = false;
};

} // namespace tk
