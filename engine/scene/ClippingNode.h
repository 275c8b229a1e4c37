#pragma once
#include "engine/scene/Node.h"

namespace tk {

// Clips its children to its stencil. The clip is the rectangle of the stencil's bounding box in world
// space (the stencil's content rectangle through its transform and this node's); the stencil's pixels
// and the alpha threshold are not looked at, so a round stencil clips to its square. Inverted, the
// children show only outside that rectangle. The stencil is never drawn; it runs its actions while the
// clipping node is in a running scene. Without a stencil the children are not clipped.
class ClippingNode : public Node {
public:
    static RefPtr<ClippingNode> create();
    static RefPtr<ClippingNode> create(RefPtr<Node> stencil);
    bool initWithStencil(RefPtr<Node> stencil);

    void setStencil(RefPtr<Node> stencil);
    Node* getStencil() const { return stencil_; }
    // Kept for callers written against stencil-buffer clipping; it does not change the rectangle.
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // The clip rectangle for a given world transform of this node.
    Rect stencilWorldRect(const AffineTransform& world) const;

    void visit(Renderer& renderer, const AffineTransform& parentWorld, bool parentDirty) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

} // namespace tk
