#pragma once
#include "engine/render/Renderer.h"
#include <vector>

namespace tk {

// Draws nothing; counts what would have been drawn, and keeps the last frame's batches so tests
// can check batching, draw order and clipping without pixels.
class HeadlessRenderBackend : public RenderBackend {
public:
    struct Batch {
        Texture2D* texture;
        BlendMode mode;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool clipped;
        Rect clip;
    };
    void beginFrame(Color4B clear) override;
    void drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                   size_t ni) override;
    void setClip(const Rect* worldRect) override;
    void endFrame() override { ++frames_; }

    const std::vector<Batch>& batches() const { return batches_; }
    size_t triangles() const { return triangles_; }
    uint64_t frames() const { return frames_; }
    // Off by default: counting only keeps the headless game loop cheap.
    void setKeepBatches(bool keep) { keep_ = keep; }

private:
    std::vector<Batch> batches_;
    size_t triangles_ = 0;
    uint64_t frames_ = 0;
    bool keep_ = false, clipped_ = false;
    Rect clip_;
};

} // namespace tk
