/*
 * Limits where a node's subtree is drawn by pushing world-space rectangles onto the renderer's
 * clip. visit works out the stencil's rectangle afresh on each call, so a moving stencil needs no
 * notice. The stencil is held apart from the children, which is why enter, exit and cleanup are
 * passed on to it here.
 */
#include "engine/scene/ClippingNode.h"
#include "engine/render/Renderer.h"

namespace tk {

RefPtr<ClippingNode> ClippingNode::create() {
    return create(nullptr);
}

RefPtr<ClippingNode> ClippingNode::create(RefPtr<Node> stencil) {
    RefPtr<ClippingNode> c(new ClippingNode());
    if (!c->initWithStencil(std::move(stencil))) return nullptr;
    return c;
}

bool ClippingNode::initWithStencil(RefPtr<Node> stencil) {
    if (!Node::init()) return false;
    setStencil(std::move(stencil));
    return true;
}

void ClippingNode::setStencil(RefPtr<Node> stencil) {
    if (stencil_ == stencil) return;
    // The old stencil exits before it is released and the new one enters only if this node is
    // running, which keeps the calls paired.
    if (stencil_ && running_) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && running_) stencil_->onEnter();
}

Rect ClippingNode::stencilWorldRect(const AffineTransform& world) const {
    if (!stencil_) return {};
    const Size& s = stencil_->getContentSize();
    return world.concat(stencil_->getNodeToParentTransform()).applyRect(Rect(0, 0, s.width, s.height));
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) {
    if (!visible_) return;
    if (!stencil_) {
        Node::visit(renderer, parentWorld, parentDirty);
        return;
    }
    Rect hole = stencilWorldRect(parentWorld.concat(getNodeToParentTransform()));
    if (!inverted_) {
        renderer.pushClip(hole);
        Node::visit(renderer, parentWorld, parentDirty);
        renderer.popClip();
        return;
    }
    // the outside of a rectangle is four bands: below, above, left and right of it
    constexpr float far = 1e6f;
    // For a hole from x 100 to 300 and y 50 to 150, the side bands cover only y 50 to 150. The
    // bands do not overlap, so translucent children are not blended twice.
    const Rect bands[4] = {
        Rect(-far, -far, 2 * far, hole.getMinY() + far),
        Rect(-far, hole.getMaxY(), 2 * far, far - hole.getMaxY()),
        Rect(-far, hole.getMinY(), hole.getMinX() + far, hole.size.height),
        Rect(hole.getMaxX(), hole.getMinY(), far - hole.getMaxX(), hole.size.height),
    };
    for (const Rect& band : bands) {
        // A hole edge beyond far, or a flat hole, leaves bands without area; each remaining band
        // costs one full visit of the subtree.
        if (band.size.width <= 0 || band.size.height <= 0) continue;
        renderer.pushClip(band);
        Node::visit(renderer, parentWorld, parentDirty);
        renderer.popClip();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

} // namespace tk
