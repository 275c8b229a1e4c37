/*
 * Draws a label through the offscreen renderer at several ratios of frame to design size and
 * counts the pixels that received ink.
 */
#include "../render/RenderTestUtil.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

namespace {

// Text must reach the pixels, not only its own texture: a frame of 200x100 pixels over a 400x200 design
// (labels rasterised finer than the frame) and one of 1:1.
class LabelDrawTest : public rt::AssetDir {
protected:
    // Sets the sizes, centres the label in red on black and returns how many pixels have a red
    // value above 100. Returns -1 when no renderer can be created, which fails the caller's check
    // as too little ink.
    int inkedPixels(int frameW, int frameH, float designW, float designH, tk::RefPtr<tk::Label> label) {
        auto* d = tk::Director::getInstance();
        d->setFrameSize({float(frameW), float(frameH)});
        d->setDesignResolutionSize({designW, designH});
        auto scene = tk::Scene::create();
        label->setPosition(designW / 2, designH / 2);
        label->setColor({255, 0, 0});
        scene->addChild(label);
        auto out = tk::OffscreenRenderer::create(frameW, frameH);
        if (!out) return -1;
        out->render(*scene, {0, 0, 0, 255});
        int red = 0;
        for (int y = 0; y < frameH; ++y)
            for (int x = 0; x < frameW; ++x) red += out->pixel(x, y).r > 100;
        return red;
    }
};

TEST_F(LabelDrawTest, TrueTypeTextDrawsInk) {
    struct Case {
        int frameW, frameH;
        float designW, designH;
    } cases[] = {{200, 100, 200, 100}, {200, 100, 400, 200}, {400, 200, 200, 100}, {270, 585, 160, 346}};
    // Covers 1, 0.5 and 2 pixels per design unit, and about 1.69, a ratio that is not a whole
    // number.
    for (const auto& c : cases) {
        auto label = tk::Label::createWithSystemFont("HHHH", "", 30);
        ASSERT_TRUE(label);
        int red = inkedPixels(c.frameW, c.frameH, c.designW, c.designH, label);
        EXPECT_GT(red, 50) << c.frameW << "x" << c.frameH << " over " << c.designW << "x" << c.designH;
    }
}

} // namespace
