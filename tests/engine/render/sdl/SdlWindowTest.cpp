/*
 * Checks the SDL window against a real SDL video driver, from drawing and input through to
 * quitting. The fixture gives the shared Director and the window the same 120x200 size, so window
 * and design coordinates differ only in the direction of y. One test renders a scene, saves the
 * frame to an image and reads single pixels back from it. The other puts made-up SDL events in the
 * queue, lets pumpEvents() drain them, and compares what listeners and callbacks recorded.
 */
#include "engine/render/sdl/SdlWindow.h"
#include "../RenderTestUtil.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// Opens the real window backend. Under the test environment's dummy video driver SDL still gives
// a window with a software framebuffer; CI also runs this under xvfb-run with the X11 driver and
// TAVOK_REQUIRE_WINDOW set, where a window that cannot open is a failure, not a skip.
class SdlWindowTest : public rt::AssetDir {
protected:
    void SetUp() override {
        AssetDir::SetUp();
        auto* d = tk::Director::getInstance();
        d->setFrameSize({120, 200});
        d->setDesignResolutionSize({120, 200});
        window_ = tk::SdlWindow::create("Tavok", 120, 200);
        if (!window_) {
            // FAIL() returns from SetUp, so the skip below is reached only when the variable is
            // unset.
            if (std::getenv("TAVOK_REQUIRE_WINDOW")) FAIL() << "no window: " << SDL_GetError();
            GTEST_SKIP() << "no video device";
        }
    }
    // Runs after a skipped or failed SetUp too, when window_ may still be null.
    void TearDown() override {
        window_.reset();
        AssetDir::TearDown();
    }
    std::unique_ptr<tk::SdlWindow> window_;
};

TEST_F(SdlWindowTest, DrawsTheSceneAndTakesANonBlankScreenshot) {
    EXPECT_STREQ(SDL_GetWindowTitle(window_->sdlWindow()), "Tavok");
    auto scene = tk::Scene::create();
    auto px = rt::solid(40, 40, {255, 0, 0, 255});
    auto s = tk::Sprite::createWithTexture(tk::Texture2D::createWithPixels(px, 40, 40, true, "red"));
    // Design y 150 is window row 200 - 150 = 50, the row sampled for red below.
    s->setPosition(60, 150); // upper half of the window
    scene->addChild(s);
    // Unset means 0 seconds, and the do-while still draws one frame; "0.5" keeps the window up for
    // 500 ms.
    const char* secs = std::getenv("TAVOK_WINDOW_SECONDS");
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::milliseconds(int(1000 * (secs ? std::atof(secs) : 0)));
    do {
        window_->pumpEvents();
        window_->render(*scene);
    } while (std::chrono::steady_clock::now() < until);
    // Drawn, saved and only then presented, because SDL does not promise the back buffer's
    // contents after a present.
    window_->render(*scene, {0, 0, 40, 255}, false);
    std::string shot = path("window.png");
    ASSERT_TRUE(window_->saveScreenshot(shot));
    window_->present();
    SDL_Surface* img = IMG_Load(shot.c_str());
    ASSERT_NE(img, nullptr);
    // The loaded image may have another pixel layout; RGBA32 puts the bytes in r, g, b, a order on
    // any machine, as at() reads them.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    ASSERT_NE(rgba, nullptr);
    auto at = [&](int x, int y) {
        // Rows are stepped by pitch, which may be larger than width * 4.
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return tk::Color4B{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(rgba->w, 120);
    EXPECT_EQ(rgba->h, 200);
    tk::Color4B red = at(60, 50), bg = at(60, 150);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.b, 50);
    // The clear colour has blue 40, so this also tells a cleared background from a plain black
    // image.
    EXPECT_GT(bg.b, 20);
    EXPECT_LT(bg.r, 20);
    SDL_FreeSurface(rgba);
}

TEST_F(SdlWindowTest, EventsBecomeTouchesKeysQuitAndLifecycle) {
    auto scene = tk::Scene::create();
    tk::Director::getInstance()->runWithScene(scene);
    tk::Director::getInstance()->mainLoop(0);
    std::vector<std::string> log;
    auto touch = tk::EventListenerTouchOneByOne::create();
    auto where = [](tk::Touch* t) {
        return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
    };
    // Returning true claims the touch; the moved and ended entries expected below depend on it.
    touch->onTouchBegan = [&](tk::Touch* t, tk::Event*) {
        log.push_back("began " + where(t));
        return true;
    };
    touch->onTouchMoved = [&](tk::Touch* t, tk::Event*) { log.push_back("moved " + where(t)); };
    touch->onTouchEnded = [&](tk::Touch* t, tk::Event*) { log.push_back("ended " + where(t)); };
    auto keys = tk::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](tk::KeyCode k, tk::Event*) {
        if (k == tk::KeyCode::BACK) log.push_back("back");
    };
    auto* events = tk::Director::getInstance()->getEventDispatcher();
    events->addEventListenerWithFixedPriority(touch, 1);
    events->addEventListenerWithFixedPriority(keys, 1);
    int bg = 0, fg = 0;
    window_->setOnBackground([&] { ++bg; });
    window_->setOnForeground([&] { ++fg; });

    // Pumping first brings pending system events into the queue so the flush can drop them; a
    // stray focus event would upset the counts below.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // whatever the window manager sent on opening
    // SDL_PushEvent copies the event, so e can be reused at once.
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION, e.motion.x = 5, e.motion.y = 5;
    push(e); // no button down: not a touch
    e = {};
    // Row 190 becomes design y 200 - 190 = 10; the move to 180 and the release at 170 give 20 and
    // 30.
    e.type = SDL_MOUSEBUTTONDOWN, e.button.button = SDL_BUTTON_LEFT, e.button.x = 10, e.button.y = 190;
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION, e.motion.x = 20, e.motion.y = 180;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP, e.button.button = SDL_BUTTON_LEFT, e.button.x = 30, e.button.y = 170;
    push(e);
    // Escape and backspace each log one "back" on release, while the letter logs nothing.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_a}) {
        e = {};
        e.type = SDL_KEYDOWN, e.key.keysym.sym = k;
        push(e);
        // Only the type changes, so the release carries the same key as the press.
        e.type = SDL_KEYUP;
        push(e);
    }
    Uint32 id = SDL_GetWindowID(window_->sdlWindow());
    for (Uint8 w : {Uint8(SDL_WINDOWEVENT_FOCUS_LOST), Uint8(SDL_WINDOWEVENT_MINIMIZED),
                    Uint8(SDL_WINDOWEVENT_RESTORED)}) {
        e = {};
        e.type = SDL_WINDOWEVENT, e.window.windowID = id, e.window.event = w;
        push(e);
    }
    // One call handles the whole queue, and none of these events asks to quit.
    EXPECT_TRUE(window_->pumpEvents());
    // window y runs down from the top; design y up from the bottom
    EXPECT_EQ(log, (std::vector<std::string>{"began 10,10", "moved 20,20", "ended 30,30", "back", "back"}));
    EXPECT_EQ(bg, 1); // losing focus and minimising are one trip to the background
    EXPECT_EQ(fg, 1);
    e = {};
    e.type = SDL_WINDOWEVENT, e.window.windowID = id, e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    EXPECT_FALSE(window_->pumpEvents());
    EXPECT_TRUE(window_->quitRequested());
}

} // namespace
