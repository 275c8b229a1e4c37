/*
 * Renders sheet frames through a full turn and checks that the middle of the image stays covered.
 * The test writes its own white sheet and plist, loads them through the frame cache, puts both
 * sprites at the same spot, then turns them together and reads one pixel after each render.
 */
#include "../render/RenderTestUtil.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/offscreen/OffscreenRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace tk;

namespace {

// A wheel or a halo turning: sheet frames (one of them turned in the sheet) drawn at every angle.
class RotatedSpriteDrawTest : public rt::AssetDir {};

} // namespace

TEST_F(RotatedSpriteDrawTest, SheetFramesDrawAtAnyAngle) {
    writePng("wheel.png", rt::solid(256, 256, {255, 255, 255, 255}), 256, 256);
    write(
        "wheel.plist",
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>flat</key><dict><key>frame</key><string>{{0,0},{200,120}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{200,120}}"
        "</string><key>sourceSize</key><string>{200,120}</string></dict>"
        "<key>turned</key><dict><key>frame</key><string>{{0,130},{120,100}}</string><key>offset</key>"
        "<string>{0,0}</string><key>rotated</key><true/><key>sourceColorRect</key><string>{{0,0},{100,120}}"
        "</string><key>sourceSize</key><string>{100,120}</string></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
        "<string>wheel.png</string></dict></dict></plist>");
    // The image and the plist have to be on disk before this call, which finds the frames by the
    // plist's name.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("wheel.plist"));
    Director::getInstance()->setFrameSize({1080, 2340});
    Director::getInstance()->setDesignResolutionSize({640, 1385});
    auto out = OffscreenRenderer::create(1080, 2340);
    ASSERT_TRUE(out);
    auto scene = Scene::create();
    for (const char* name : {"flat", "turned"}) {
        auto s = Sprite::createWithSpriteFrameName(name);
        ASSERT_TRUE(s) << name;
        s->setPosition(320, 692);
        // The flat frame grows to 500 x 300 design units, so the centre stays at least about 150
        // units from its edges at every angle.
        s->setScale(2.5f);
        scene->addChild(s);
    }
    // 7.5 is exact in binary, so the sum does not drift and the loop renders 48 angles, the last
    // one 352.5.
    for (float angle = 0; angle < 360; angle += 7.5f) {
        for (auto& child : scene->getChildren()) child->setRotation(angle);
        out->render(*scene);
        Color4B centre = out->pixel(540, 1170);
        ASSERT_GT(centre.r, 200) << "the sprite covers the centre at " << angle << " degrees";
    }
}
