/*
 * Draws a rectangle of one colour with its corner at the node's origin. The factories and init end
 * in initWithColor, which splits the colour into node colour and opacity; draw joins them again
 * from the displayed values. Where no size is given, the visible size is read once at creation.
 */
#include "engine/scene/LayerColor.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace tk {

RefPtr<LayerColor> LayerColor::create() {
    return create(Color4B{0, 0, 0, 0});
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    RefPtr<LayerColor> l(new LayerColor());
    if (!l->initWithColor(color, width, height)) return nullptr;
    return l;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getVisibleSize();
    return initWithColor(Color4B{0, 0, 0, 0}, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Keeps the layer's tint and opacity from its children, which the default opacity of 0 would
    // otherwise hide.
    setCascadeOpacityEnabled(false);
    setCascadeColorEnabled(false);
    setContentSize(Size(width, height));
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    if (displayedOpacity_ == 0 || size_.width <= 0 || size_.height <= 0) return;
    // The last argument asks for premultiplied colour and has to match the blend mode passed to
    // drawQuad.
    Color4B c = spriteVertexColor(displayedColor_, displayedOpacity_, true);
    float w = size_.width, h = size_.height;
    // Corner order matches Label's quads; without a texture the coordinates stay zero.
    Vertex v[4] = {{world.apply({0, 0}), c, {0, 0}},
                   {world.apply({w, 0}), c, {0, 0}},
                   {world.apply({0, h}), c, {0, 0}},
                   {world.apply({w, h}), c, {0, 0}}};
    renderer.drawQuad(nullptr, BlendMode::Premultiplied, v);
}

} // namespace tk
