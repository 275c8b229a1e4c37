#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/headless/HeadlessRenderBackend.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include <gtest/gtest.h>

namespace {

// Sprites 10 units wide inside, across the edge of and outside a 100 x 100 view.
TEST(RendererCull, DrawsWhollyOutsideTheCullRectAreDropped) {
    tk::Director::reset();
    auto scene = tk::Scene::create();
    auto tex = tk::Texture2D::createWithPixels(std::vector<uint8_t>(10 * 10 * 4, 255), 10, 10, true, "white");
    const tk::Vec2 at[] = {{50, 50}, {102, 50}, {50, -4}, {150, 50}, {50, 300}, {-20, -20}};
    for (tk::Vec2 p : at) {
        auto s = tk::Sprite::createWithTexture(tex);
        s->setPosition(p.x, p.y);
        scene->addChild(s);
    }
    tk::Renderer r(std::make_unique<tk::HeadlessRenderBackend>());
    r.render(*scene);
    EXPECT_EQ(r.trianglesLastFrame(), 12u); // no cull rect: everything
    r.setCullRect(tk::Rect(0, 0, 100, 100));
    r.render(*scene);
    EXPECT_EQ(r.trianglesLastFrame(), 6u); // inside, across the right edge, across the bottom edge
    r.setCullRect(std::nullopt);
    r.render(*scene);
    EXPECT_EQ(r.trianglesLastFrame(), 12u);
    tk::Director::reset();
}

} // namespace
