#pragma once
#include "engine/render/Renderer.h"
#include <SDL.h>
#include <unordered_set>
#include <vector>

namespace tk {

// Draws batches through SDL_RenderGeometry on any SDL_Renderer (window or software surface).
// SDL's fixed blend modes have no premultiplied mode, so a premultiplied batch is drawn from a
// straight-alpha copy of the texture with straight vertex colours, which blends the same.
//
// A texture's pixels are dropped once uploaded (it decodes them again from its file if an upload is
// remade); a sheet whose file decodes row by row goes up in strips and is never held whole. With an upload
// budget, the uploads drawn longest ago are freed while the total is over it (before a new upload and at the
// end of a frame); what the frame drew always stays. An upload holds the band of rows draws touch and leaves
// out a texture's clear trailing rows and columns (the unused end of a sheet); a draw past it remakes it.
class SdlRenderBackend : public RenderBackend {
public:
    // The renderer stays the caller's; destroy this backend before it.
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    // World (design units, y up) to output pixels (y down): px = (x - origin.x) * scale,
    // py = outputHeight - (y - origin.y) * scale.
    void setView(Vec2 origin, float pixelsPerUnit, int outputHeight);
    Vec2 toPixels(Vec2 world) const;

    void beginFrame(Color4B clear) override;
    void sceneChanged() override;
    void drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                   size_t ni) override;
    void setClip(const Rect* worldRect) override;
    void endFrame() override;
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    // Linear filtering for textures uploaded from now on; off (nearest, exact pixels) by default.
    void setSmoothScaling(bool on) { smooth_ = on; }
    // Bytes of uploaded pixels kept past the frames that drew them; 0 (the default) keeps every upload.
    void setUploadBudget(size_t bytes) { budget_ = bytes; }
    size_t uploadedBytes() const { return uploadedBytes_; }
    size_t peakUploadedBytes() const { return peakUploadedBytes_; } // the most held at once
    // Whether uploads leave out clear trailing rows and columns (on by default except on SDL's
    // software renderer).
    void setCropClearEdges(bool on) { cropClearEdges_ = on; }

private:
    struct Upload;
    static void destroyUpload(void* handle);
    // reach: the furthest texture coordinates the draw uses; top: its nearest v.
    SDL_Texture* textureFor(Texture2D* tex, bool straight, bool transposed, Vec2 reach, float top);
    // The texture's RGBA pixels into slot, in strips of rows as the file decodes them.
    SDL_Texture* uploadStrips(Upload& u, SDL_Texture*& slot, bool straight);
    // The texture's stored pixels in their own SDL format; null when it has none that fit.
    SDL_Texture* uploadStored(Upload& u, bool premultiplied);
    // Frees uploads not drawn in this frame, drawn longest ago first, until incoming more bytes fit.
    void evictOverBudget(size_t incoming);
    void makeRoom(size_t incoming);
    void refitToScene();

    SDL_Renderer* renderer_;
    std::unordered_set<Upload*> uploads_;
    std::vector<SDL_Vertex> scratch_, swapped_;
    std::vector<Upload*> evictable_;
    uint64_t frame_ = 0;
    uint64_t sceneFrame_ = 0; // the last frame before the scene changed; 0 once its uploads were refitted
    size_t uploadedBytes_ = 0, peakUploadedBytes_ = 0, budget_ = 0;
    bool swappedAxesWrong_ = false; // the software rasteriser maps turned frames wrongly
    bool truncatesTexels_ = false;  // and takes the texel under a corner by truncation
    Vec2 origin_;
    float scale_ = 1;
    int outputHeight_ = 0;
    bool clipEmpty_ = false;
    bool smooth_ = false;
    bool cropClearEdges_ = false;
};

} // namespace tk
