/*
 * Walks a scene each frame and gathers its triangles into batches for the backend. Drawing calls
 * append to shared vertex and index lists, and flush sends them off whenever the texture, blend
 * mode or clip is about to change, and once more at the end of the frame. Draw order is kept, so
 * neighbours that share a texture and mode cost one batch.
 */
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include <algorithm>
#include <cassert>

namespace tk {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

Renderer::~Renderer() = default;

void Renderer::render(Scene& scene, Color4B clear) {
    batches_ = triangles_ = 0;
    verts_.clear();
    idx_.clear();
    clips_.clear();
    if (&scene != lastScene_) {
        lastScene_ = &scene;
        backend_->sceneChanged();
    }
    backend_->beginFrame(clear);
    backend_->setClip(nullptr);
    scene.visit(*this, AffineTransform::identity(), false);
    // Sends the last batch, which no later change of state would push out.
    flush();
    // A clip left open by a node must not leak into the next frame.
    if (!clips_.empty()) {
        clips_.clear();
        backend_->setClip(nullptr);
    }
    backend_->endFrame();
    batchesLast_ = batches_;
    trianglesLast_ = triangles_;
}

void Renderer::drawQuad(Texture2D* tex, BlendMode mode, const Vertex quad[4]) {
    // The two triangles share the edge between corners 1 and 2, so the corners come in zigzag
    // order, not around the outline.
    static constexpr int kQuadIdx[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(tex, mode, quad, 4, kQuadIdx, 6);
}

void Renderer::drawTriangles(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                             size_t ni) {
    if (nv == 0 || ni < 3) return;
    // Tests the bounding box of all the vertices; one that merely touches the edge of the cull
    // rectangle is still drawn.
    if (cull_) {
        float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
        for (size_t i = 1; i < nv; ++i) {
            x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
            y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
        }
        if (x1 < cull_->getMinX() || x0 > cull_->getMaxX() || y1 < cull_->getMinY() || y0 > cull_->getMaxY())
            return;
    }
    if (!verts_.empty() && (tex != batchTex_ || mode != batchMode_)) flush();
    batchTex_ = tex;
    batchMode_ = mode;
    // Indices count from the caller's first vertex and are shifted to the batch: with 4 vertices
    // already waiting, index 2 becomes 6.
    int base = int(verts_.size());
    verts_.insert(verts_.end(), v, v + nv);
    const size_t whole = ni - ni % 3; // a trailing partial triangle is dropped
    for (size_t i = 0; i < whole; ++i) {
        assert(idx[i] >= 0 && size_t(idx[i]) < nv);
        idx_.push_back(base + idx[i]);
    }
}

void Renderer::pushClip(const Rect& worldRect) {
    // Triangles gathered so far belong to the old clip and must be drawn before it changes.
    flush();
    Rect r = worldRect;
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        float x0 = std::max(r.getMinX(), c.getMinX()), y0 = std::max(r.getMinY(), c.getMinY());
        float x1 = std::min(r.getMaxX(), c.getMaxX()), y1 = std::min(r.getMaxY(), c.getMaxY());
        // Clips that do not overlap give an empty rectangle, not a negative one: x from 0 to 100
        // against 150 to 200 gives width max(0, 100 - 150) = 0.
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(r);
    backend_->setClip(&clips_.back());
}

void Renderer::popClip() {
    // A pop without a matching push does nothing.
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    backend_->setClip(clips_.empty() ? nullptr : &clips_.back());
}

void Renderer::flush() {
    if (idx_.empty()) {
        verts_.clear();
        return;
    }
    backend_->drawBatch(batchTex_, batchMode_, verts_.data(), verts_.size(), idx_.data(), idx_.size());
    ++batches_;
    triangles_ += idx_.size() / 3;
    verts_.clear();
    idx_.clear();
}

} // namespace tk
