#pragma once
#include "engine/scene/Layer.h"
#include <vector>

namespace tk {

// Holds several layers and shows one of them at a time as its only child.
class LayerMultiplex : public Layer {
public:
    static RefPtr<LayerMultiplex> createWithArray(const std::vector<RefPtr<Node>>& layers);
    template <class... Layers> static RefPtr<LayerMultiplex> create(RefPtr<Node> first, Layers... more) {
        return createWithArray(std::vector<RefPtr<Node>>{first, RefPtr<Node>(more)...});
    }
    bool initWithArray(const std::vector<RefPtr<Node>>& layers);

    void addLayer(RefPtr<Node> layer);
    // Replaces the shown layer (which is cleaned up, as when removed); an index out of range is
    // logged and ignored.
    void switchTo(int index);
    int getEnabledLayer() const { return enabled_; }
    size_t getLayerCount() const { return layers_.size(); }

private:
    std::vector<RefPtr<Node>> layers_;
    int enabled_ = 0;
};

} // namespace tk
