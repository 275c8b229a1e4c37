#pragma once
#include "engine/scene/Layer.h"

namespace tk {

// A layer filled with one colour. Its alpha is the fill's own opacity, so it does not cascade to the
// children (a dimming backdrop does not dim what is put on it).
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();                     // transparent black, full visible size
    static RefPtr<LayerColor> create(const Color4B& color); // full visible size
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w) { setContentSize(Size(w, size_.height)); }
    void changeHeight(float h) { setContentSize(Size(size_.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

    void draw(Renderer& renderer, const AffineTransform& world) override;
};

} // namespace tk
