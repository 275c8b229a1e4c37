/*
 * Records draw calls instead of rasterising them; the clip last set is stamped on each kept batch,
 * so setClip must come before the draws it limits.
 */
#include "engine/render/headless/HeadlessRenderBackend.h"

namespace tk {

void HeadlessRenderBackend::beginFrame(Color4B) {
    batches_.clear();
    triangles_ = 0;
    clipped_ = false;
}

void HeadlessRenderBackend::drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv,
                                      const int* idx, size_t ni) {
    // Counted before the early return, so totals don't depend on keep_.
    triangles_ += ni / 3;
    if (!keep_) return;
    batches_.push_back(
        {tex, mode, std::vector<Vertex>(v, v + nv), std::vector<int>(idx, idx + ni), clipped_, clip_});
}

void HeadlessRenderBackend::setClip(const Rect* worldRect) {
    clipped_ = worldRect != nullptr;
    clip_ = worldRect ? *worldRect : Rect();
}

} // namespace tk
