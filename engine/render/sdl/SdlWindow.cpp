#include "engine/render/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/scene/Scene.h"
#include <SDL_image.h>
#include <vector>

namespace tk {

namespace {
// The uploads held at once, unless one frame draws more: about one screen's sheets (the bands of them a
// screen draws: the map's some 17 MB, the busy shift's as much), so going back to the screen before does
// not decode everything again, while the driver's copies of sheets seen once (the map's six backgrounds,
// closed popups) go.
constexpr size_t kUploadBudget = 24u << 20;
} // namespace

std::unique_ptr<SdlWindow> SdlWindow::create(const std::string& title, int width, int height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logError(std::string("cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_SHOWN);
    if (!w->window_) {
        logError(std::string("cannot open window: ") + SDL_GetError());
        return nullptr;
    }
    w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w->sdl_) w->sdl_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdl_) {
        logError(std::string("cannot create renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto backend = std::make_unique<SdlRenderBackend>(w->sdl_);
    backend->setSmoothScaling(true); // the window scales art to the display
    backend->setUploadBudget(kUploadBudget);
    w->backend_ = backend.get();
    w->renderer_ = std::make_unique<Renderer>(std::move(backend));
    // Pixels are decoded in the frame that first draws them, not while loading: a sheet loaded ahead
    // holds its file (some 100 KB) instead of 4 to 16 MB of pixels until then, and is dropped once uploaded.
    return w;
}

bool SdlWindow::usableScreenSize(int& width, int& height) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(0, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    width = r.w, height = r.h;
    return true;
}

SdlWindow::~SdlWindow() {
    renderer_.reset(); // textures before their renderer
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
}

Vec2 SdlWindow::windowToDesign(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    Size frame = Director::getInstance()->getFrameSize();
    // the window may differ from the frame size (scaled desktops); the view is defined on the frame
    return Director::getInstance()->frameToDesign(
        {float(x) * frame.width / float(ww > 0 ? ww : 1), float(y) * frame.height / float(wh > 0 ? wh : 1)});
}

void SdlWindow::setBackground(bool bg) {
    if (bg == background_) return;
    background_ = bg;
    auto& f = bg ? onBackground_ : onForeground_;
    if (f) f();
}

void SdlWindow::setInputHandlers(TouchHandler touch, KeyHandler key) {
    onTouch_ = std::move(touch);
    onKey_ = std::move(key);
}

void SdlWindow::sendTouch(TouchPhase phase, Vec2 p) {
    if (onTouch_)
        onTouch_(phase, p);
    else
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, p);
}

void SdlWindow::sendKey(KeyCode key, bool down) {
    if (onKey_)
        onKey_(key, down);
    else
        Director::getInstance()->getEventDispatcher()->dispatchKey(key, down);
}

bool SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                mouseDown_ = true;
                sendTouch(TouchPhase::Began, windowToDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_) sendTouch(TouchPhase::Moved, windowToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                mouseDown_ = false;
                sendTouch(TouchPhase::Ended, windowToDesign(e.button.x, e.button.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                e.key.keysym.sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYDOWN && e.key.repeat) break;
                sendKey(KeyCode::BACK, e.type == SDL_KEYDOWN);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                setBackground(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                setBackground(false);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    // a touch still down when the window closes must not stay claimed
    if (quit_ && mouseDown_) {
        mouseDown_ = false;
        sendTouch(TouchPhase::Cancelled, {0, 0});
    }
    return !quit_;
}

void SdlWindow::present() {
    SDL_RenderPresent(sdl_);
}

void SdlWindow::render(Scene& scene, Color4B clear, bool doPresent) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdl_, &ow, &oh);
    auto* d = Director::getInstance();
    Size visible = d->getVisibleSize();
    backend_->setView(d->getVisibleOrigin(), visible.height > 0 ? float(oh) / visible.height : 1.0f, oh);
    renderer_->setCullRect(
        Rect(d->getVisibleOrigin().x, d->getVisibleOrigin().y, visible.width, visible.height));
    renderer_->render(scene, clear);
    if (doPresent) present();
}

bool SdlWindow::saveScreenshot(const std::string& pngPath) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (ok) ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) logError("cannot save window screenshot " + pngPath + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

} // namespace tk
