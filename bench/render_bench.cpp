// Cost of our renderer over drawing the same triangles straight through SDL_RenderGeometry, on the
// software renderer the screenshots use. The "ratio" counter is scene time / raw time (goal <= 1.25).
// The scene holds 400 sprites and 3 particle systems in full flow.
// BM_WindowFrame: the window backend's whole frame (events, draw, present) on a real display, e.g.
// under xvfb-run; without one it is skipped with a message.
#include "engine/core/Director.h"
#include "engine/render/formats/Plist.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/render/sdl/SdlWindow.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>

namespace {

// Times the engine drawing one scene against a reference drawing the same thing, and reports the
// quotient. Both benchmarks set the Director's sizes, build the scene from makeScene and three
// fountains, step it 180 times and only then start timing. The first leaves the scene frozen from
// there on: its triangles are captured as batches and replayed with raw SDL calls, so both sides
// draw the same frame. The second keeps stepping and compares a whole window frame with an
// offscreen render of the same moment. The Director is shared state, so each benchmark resets it
// on the way out.
constexpr int kW = 540, kH = 1170; // half the default frame, to keep runs short

// The textures are appended to the caller's vector, which must arrive empty, because the sprites
// pick from its first four entries. Every property derives from an index, so each call gives the
// same scene and runs can be compared.
tk::RefPtr<tk::Scene> makeScene(std::vector<tk::RefPtr<tk::Texture2D>>& textures) {
    for (int t = 0; t < 4; ++t) {
        std::vector<uint8_t> px(48 * 48 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            // The first byte tells the textures apart (0, 60, 120, 180); the second climbs slowly
            // to 9212 / 37 = 248 at the last pixel, so it never wraps.
            px[i] = uint8_t(60 * t), px[i + 1] = uint8_t(i / 37), px[i + 2] = 200;
            px[i + 3] = (i / 4) % 48 < 4 ? 0 : 255; // a transparent edge, as cut-out art has
        }
        textures.push_back(tk::Texture2D::createWithPixels(px, 48, 48, true, "bench" + std::to_string(t)));
    }
    auto scene = tk::Scene::create();
    // grouped by texture in runs of 25, like screens built from a few sheets
    for (int i = 0; i < 400; ++i) {
        // Sprites 0 to 24 take texture 0, 25 to 49 texture 1, and sprite 100 is back at texture 0:
        // 16 runs in all.
        auto s = tk::Sprite::createWithTexture(textures[size_t((i / 25) % 4)]);
        s->setPosition(float((i * 37) % 640), float((i * 53) % 1385));
        s->setRotation(float(i % 7) * 15);
        s->setScale(0.8f + float(i % 5) * 0.2f);
        // Runs from 155 to 254, so no sprite is fully opaque.
        s->setOpacity(uint8_t(155 + i % 100));
        scene->addChild(s);
    }
    return scene;
}

// A steady fountain: 150 live particles once it has run for its particle life.
tk::RefPtr<tk::ParticleSystem> makeFountain(const std::string& dir, float x, float y) {
    tk::PlistValue d = tk::PlistValue::dict();
    d["maxParticles"] = 150.0;
    // With the variance, lives last from 1.2 to 1.8 s, so the run-in before timing has to be
    // longer than 1.8 s.
    d["particleLifespan"] = 1.5;
    d["particleLifespanVariance"] = 0.3;
    d["duration"] = -1.0;
    d["emitterType"] = 0;
    d["angle"] = 90.0;
    d["angleVariance"] = 30.0;
    d["speed"] = 200.0;
    d["speedVariance"] = 40.0;
    d["gravityy"] = -150.0;
    d["startParticleSize"] = 24.0;
    d["finishParticleSize"] = 8.0;
    for (const char* c : {"startColor", "finishColor"})
        for (const char* ch : {"Red", "Green", "Blue", "Alpha"}) d[std::string(c) + ch] = 1.0;
    d["blendFuncSource"] = 770;
    d["blendFuncDestination"] = 1;
    d["textureFileName"] = "spark.png";
    auto ps = tk::makeRef<tk::ParticleSystem>();
    ps->initWithDictionary(d, dir, "bench-fountain");
    ps->setPosition(x, y);
    return ps;
}

// Call this before makeFountain, whose dictionary names spark.png and is given the directory
// returned here. The directory name is fixed, so later runs write to the same file.
std::string writeSparkTexture() {
    std::string dir = (std::filesystem::temp_directory_path() / "tavok-render-bench").string();
    std::filesystem::create_directories(dir);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 220, 120, 255));
    IMG_SavePNG(s, (dir + "/spark.png").c_str());
    dir += "/";
    SDL_FreeSurface(s);
    return dir;
}

void BM_SpriteSceneVersusRawGeometry(benchmark::State& state) {
    auto* d = tk::Director::getInstance();
    d->setFrameSize({float(kW), float(kH)});
    d->setDesignResolutionSize({640, 1385});
    std::vector<tk::RefPtr<tk::Texture2D>> textures;
    auto scene = makeScene(textures);
    const std::string sparkDir = writeSparkTexture();
    for (int i = 0; i < 3; ++i) scene->addChild(makeFountain(sparkDir, 160.0f + 160.0f * float(i), 400));
    d->runWithScene(scene);
    // 180 steps of 16,667 microseconds make 3 s, well past the longest particle life.
    for (int f = 0; f < 180; ++f) d->mainLoop(16'667); // let the fountains fill up
    auto ours = tk::OffscreenRenderer::create(kW, kH);

    // The same triangles, captured once, mapped to pixels and drawn with plain SDL calls.
    auto capture = std::make_unique<tk::HeadlessRenderBackend>();
    // Has to be switched on before the render below, since the batches are read back after it.
    capture->setKeepBatches(true);
    // The recorder takes ownership of the backend, so this plain pointer is good only while the
    // recorder lives.
    auto* cap = capture.get();
    tk::Renderer recorder(std::move(capture));
    recorder.render(*scene);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
    std::map<tk::Texture2D*, SDL_Texture*> uploaded;
    struct RawBatch {
        SDL_Texture* tex;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
    };
    std::vector<RawBatch> batches;
    // Pixels per design unit: a visible height of 1385 gives 1170 / 1385, about 0.845. Design y
    // grows upwards and SDL's downwards, so y = 1385 lands on row 0 and y = 0 on row 1170.
    const float ppu = float(kH) / d->getVisibleSize().height;
    for (auto& b : cap->batches()) {
        // A reference into the map: the slot is null for a texture not met before, and assigning t
        // fills it, so batches that share a texture share one upload.
        SDL_Texture*& t = uploaded[b.texture];
        if (!t) {
            std::vector<uint8_t> px = b.texture->getPixels();
            // SDL's blending multiplies colour by alpha itself, so premultiplied pixels would be
            // darkened twice. px is a copy, which leaves the engine's texture as it was.
            tk::unpremultiplyAlpha(px);
            const int w = b.texture->getPixelsWide(), h = b.texture->getPixelsHigh();
            t = SDL_CreateTexture(raw, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
            SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
            SDL_SetTextureBlendMode(t, b.mode == tk::BlendMode::Additive ? SDL_BLENDMODE_ADD
                                                                         : SDL_BLENDMODE_BLEND);
        }
        RawBatch rb{t, {}, b.indices};
        for (auto& v : b.vertices)
            rb.v.push_back({{v.pos.x * ppu, float(kH) - v.pos.y * ppu},
                            {v.color.r, v.color.g, v.color.b, v.color.a},
                            {v.uv.x, v.uv.y}});
        batches.push_back(std::move(rb));
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, rawTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        ours->render(*scene);
        // Ends our share and starts SDL's. The clear and present count towards the raw side, so it
        // is timed as a whole frame. The benchmark's own time covers both sides; only the ratio
        // separates them.
        auto t1 = Clock::now();
        SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
        SDL_RenderClear(raw);
        for (auto& b : batches)
            SDL_RenderGeometry(raw, b.tex, b.v.data(), int(b.v.size()), b.idx.data(), int(b.idx.size()));
        SDL_RenderPresent(raw);
        auto t2 = Clock::now();
        oursTime += t1 - t0;
        rawTime += t2 - t1;
    }
    state.counters["ratio"] = double(oursTime.count()) / double(rawTime.count() ? rawTime.count() : 1);
    // The figures of the last frame drawn, read while the renderer still exists.
    state.counters["triangles"] = double(ours->renderer().trianglesLastFrame());
    state.counters["batches"] = double(ours->renderer().batchesLastFrame());
    // Destroying an SDL renderer also frees its textures, so they go first; the surface goes last
    // because the software renderer draws into it.
    for (auto& [k, t] : uploaded) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(raw);
    SDL_FreeSurface(surface);
    ours.reset();
    scene.reset();
    tk::Director::reset();
}
BENCHMARK(BM_SpriteSceneVersusRawGeometry)->Unit(benchmark::kMillisecond);

// The same scene in the desktop window, frame by frame; "ratio" is the window frame over the
// offscreen render of the same scene in this run.
void BM_WindowFrame(benchmark::State& state) {
    auto* d = tk::Director::getInstance();
    d->setFrameSize({float(kW), float(kH)});
    d->setDesignResolutionSize({640, 1385});
    auto window = tk::SdlWindow::create("Tavok", kW, kH);
    const char* driver = window ? SDL_GetCurrentVideoDriver() : nullptr;
    if (!window || !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) {
        // the dummy and offscreen drivers have no display to measure
        state.SkipWithError(window ? "no display: the video driver draws nowhere (run under xvfb-run)"
                                   : (std::string("no display: ") + SDL_GetError()).c_str());
        // Only now, as the message above depends on whether a window exists. After SkipWithError
        // the empty loop runs no iterations.
        window.reset();
        for (auto _ : state) {
        }
        tk::Director::reset();
        return;
    }
    std::vector<tk::RefPtr<tk::Texture2D>> textures;
    auto scene = makeScene(textures);
    const std::string sparkDir = writeSparkTexture();
    for (int i = 0; i < 3; ++i) scene->addChild(makeFountain(sparkDir, 160.0f + 160.0f * float(i), 400));
    d->runWithScene(scene);
    for (int f = 0; f < 180; ++f) d->mainLoop(16'667);
    auto offscreen = tk::OffscreenRenderer::create(kW, kH);

    using Clock = std::chrono::steady_clock;
    Clock::duration windowTime{}, offscreenTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        window->pumpEvents();
        // The step counts towards the window's share, so the ratio holds events and scene updates
        // as well as drawing. The offscreen render then draws the scene just as this step left it.
        d->mainLoop(16'667);
        window->render(*scene);
        auto t1 = Clock::now();
        offscreen->render(*scene);
        auto t2 = Clock::now();
        windowTime += t1 - t0;
        offscreenTime += t2 - t1;
    }
    const double frames = double(state.iterations());
    state.counters["frame_ms"] = std::chrono::duration<double, std::milli>(windowTime).count() / frames;
    state.counters["ratio"] =
        double(windowTime.count()) / double(offscreenTime.count() ? offscreenTime.count() : 1);
    state.SetLabel(std::string("video driver ") + driver);
    offscreen.reset();
    window.reset();
    scene.reset();
    tk::Director::reset();
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond);

} // namespace
