#pragma once
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tk {

class Scene;

enum class BlendMode {
    Premultiplied,    // ONE, ONE_MINUS_SRC_ALPHA (textures with premultiplied alpha)
    NonPremultiplied, // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    Additive,         // SRC_ALPHA, ONE
};

struct Vertex {
    Vec2 pos;      // world, design units
    Color4B color; // multiplied with the texel
    Vec2 uv;       // normalised texture coordinates
};

// Where triangles end up: an SDL window, an offscreen surface, or a counter.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(Color4B clear) = 0;
    // The frame about to begin draws another scene than the one before (a new screen).
    virtual void sceneChanged() {}
    // A batch of triangles sharing texture (may be null: flat colour) and blend mode.
    virtual void drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                           size_t ni) = 0;
    virtual void setClip(const Rect* worldRect) = 0; // null: no clip
    virtual void endFrame() = 0;
};

// Collects the triangles of one frame from the tree walk and hands them to the backend in batches
// (one per run of the same texture, blend mode and clip).
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    void render(Scene& scene, Color4B clear = {0, 0, 0, 255});
    void drawQuad(Texture2D* tex, BlendMode mode, const Vertex quad[4]); // order: bl, br, tl, tr
    void drawTriangles(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx, size_t ni);
    void pushClip(const Rect& worldRect); // intersected with the current clip
    void popClip();
    // Draws that fall wholly outside this world rectangle are dropped before the backend sees them: a
    // window shows a part of a tall map, and the rest need not be rasterised nor its sheets uploaded.
    void setCullRect(std::optional<Rect> worldRect) { cull_ = worldRect; }
    RenderBackend& backend() { return *backend_; }
    size_t batchesLastFrame() const { return batchesLast_; }
    size_t trianglesLastFrame() const { return trianglesLast_; }

private:
    void flush();
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Vertex> verts_;
    std::vector<int> idx_;
    Texture2D* batchTex_ = nullptr;
    BlendMode batchMode_ = BlendMode::Premultiplied;
    std::vector<Rect> clips_;
    std::optional<Rect> cull_;
    const Scene* lastScene_ = nullptr; // compared only, never followed
    size_t batches_ = 0, triangles_ = 0, batchesLast_ = 0, trianglesLast_ = 0;
};

} // namespace tk
