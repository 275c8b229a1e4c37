/*
 * Keeps its layers in a list of strong references but parents only the one at the current index,
 * so a switch is a removal followed by an addChild, and the hidden layers live on outside the
 * tree.
 */
#include "engine/scene/LayerMultiplex.h"
#include "engine/base/Log.h"

namespace tk {

RefPtr<LayerMultiplex> LayerMultiplex::createWithArray(const std::vector<RefPtr<Node>>& layers) {
    RefPtr<LayerMultiplex> m(new LayerMultiplex());
    if (!m->initWithArray(layers)) return nullptr;
    return m;
}

bool LayerMultiplex::initWithArray(const std::vector<RefPtr<Node>>& layers) {
    if (!Layer::init()) return false;
    for (auto& l : layers)
        if (l) layers_.push_back(l);
    enabled_ = 0;
    if (!layers_.empty()) addChild(layers_[0]);
    return true;
}

void LayerMultiplex::addLayer(RefPtr<Node> layer) {
    if (!layer) return;
    layers_.push_back(std::move(layer));
    if (layers_.size() == 1) addChild(layers_[0]);
}

void LayerMultiplex::switchTo(int index) {
    if (index < 0 || static_cast<size_t>(index) >= layers_.size()) {
        logError("LayerMultiplex::switchTo: no layer " + std::to_string(index) + " of " +
                 std::to_string(layers_.size()));
        return;
    }
    if (index == enabled_ && layers_[index]->getParent() == this) return;
    // Cleanup stops the outgoing layer's actions and scheduled callbacks, but layers_ still owns
    // the node, so it can be shown again later.
    if (layers_[enabled_]->getParent() == this) removeChild(layers_[enabled_], true);
    enabled_ = index;
    addChild(layers_[enabled_]);
}

} // namespace tk
