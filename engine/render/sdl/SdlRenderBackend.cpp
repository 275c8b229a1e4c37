#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/base/Log.h"
#include <algorithm>
#include <cmath>
#include <string_view>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tk {

namespace {
// The columns and rows an image uses: its trailing all-zero ones are left out (sheets are packed from
// the top left and leave their ends clear), but for one that keeps the edge of what is drawn clear
// under linear filtering and clamping (an image all zero keeps one pixel).
void usedExtent(const uint8_t* px, int w, int h, size_t bpp, int& usedW, int& usedH) {
    const size_t pitch = size_t(w) * bpp;
    int lastRow = -1, lastCol = -1;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = px + size_t(y) * pitch;
        size_t end = pitch;
        while (end > 0 && row[end - 1] == 0) --end;
        if (end == 0) continue;
        lastRow = y;
        lastCol = std::max(lastCol, int((end - 1) / bpp));
    }
    usedW = std::clamp(lastCol + 2, 1, w);
    usedH = std::clamp(lastRow + 2, 1, h);
}
} // namespace

struct SdlRenderBackend::Upload {
    SdlRenderBackend* owner;
    Texture2D* texture;
    SDL_Texture* stored = nullptr;   // the pixels as the texture holds them
    SDL_Texture* straight = nullptr; // un-premultiplied copy, made on first need
    SDL_Texture* storedT = nullptr;  // transposed copies, for triangles whose texture axes are swapped
    SDL_Texture* straightT = nullptr;
    size_t bytes = 0;             // pixels held by the four
    uint64_t lastFrame = 0;       // the frame that last drew with it
    uint64_t madeFrame = 0;       // the frame that made the first of them
    int firstRow = 0;             // the part of the texture they hold: usedW x usedH from (0, firstRow);
    int usedW = 0, usedH = 0;     // 0 until the first is made
    float reachU = 0, reachV = 0; // the furthest texture coordinates drawn (kept when freed)
    float topV = 1;               // and the nearest row's
    float seenTopV = 1, seenReachV = 0; // the rows drawn since the scene changed
    bool allRows = false; // drawn past its band in the frame that made it: held whole from then on
    int grownFirst = 0, grownRows = 0; // the band a later draw went past, until the larger one is made
    int grows = 0;                     // how often a later draw went past the band
    // The columns (or rows) of a side of full pixels the coordinates drawn reach, with the one past.
    static int reach(float r, int full) { return std::min(full, int(std::ceil(r * float(full))) + 1); }
    // The first row the coordinates drawn touch, with the one before.
    static int top(float t, int full) { return std::clamp(int(std::floor(t * float(full))) - 1, 0, full); }
    bool covers(int fw, int fh) const {
        return usedW >= reach(reachU, fw) && firstRow <= top(topV, fh) &&
               firstRow + usedH >= reach(reachV, fh);
    }
    // Sets the part to hold of w x h pixels: with crop, the band of strips of rows draws touch (drawn
    // through a few frames of a sheet, most of it is never seen) and, when px is given (bpp bytes a pixel),
    // not the clear end, short of what draws reach.
    void fit(const uint8_t* px, int w, int h, size_t bpp, bool crop, int bandRows) {
        firstRow = 0, usedW = w, usedH = h;
        if (!crop) return;
        if (px) {
            usedExtent(px, w, h, bpp, usedW, usedH);
            usedW = std::max(usedW, reach(reachU, w));
            usedH = std::max(usedH, reach(reachV, h));
        }
        if (allRows) return;
        int end = std::min(usedH, (reach(reachV, h) + bandRows - 1) / bandRows * bandRows);
        int from = top(topV, h) / bandRows * bandRows;
        // grown a third time or more: by as much again on the side it grows (an animation walking down a
        // sheet remakes it a few times, not once a strip)
        if (grownRows && grows > 2) {
            if (end > grownFirst + grownRows)
                end = std::min(usedH, std::max(end, grownFirst + 2 * grownRows));
            if (from < grownFirst) from = std::max(0, std::min(from, grownFirst - grownRows));
        }
        grownRows = 0;
        firstRow = std::min(from, end - 1);
        usedH = end - firstRow;
    }
    void hold(size_t more) {
        bytes += more;
        owner->uploadedBytes_ += more;
        owner->peakUploadedBytes_ = std::max(owner->peakUploadedBytes_, owner->uploadedBytes_);
    }
    void free() {
        for (SDL_Texture** t : {&stored, &straight, &storedT, &straightT})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        owner->uploadedBytes_ -= bytes;
        bytes = 0;
        firstRow = usedW = usedH = 0;
    }
};

namespace {
// Uploads hold bands of whole strips of rows.
constexpr int kStripRows = 64;
// Frames after a scene change before uploads are fitted to what it draws (a second at 60 a second).
constexpr uint64_t kRefitFrames = 60;
} // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
    int w = 0, h = 0;
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) outputHeight_ = h;
    SDL_RendererInfo info{};
    swappedAxesWrong_ = !renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name ||
                        std::string_view(info.name) == "software";
    // GPU renderers clamp coordinates past an upload's edge; SDL's software one is not relied on to
    cropClearEdges_ = !swappedAxesWrong_;
    truncatesTexels_ = swappedAxesWrong_;
}

SdlRenderBackend::~SdlRenderBackend() {
    for (Upload* u : uploads_) {
        u->texture->forgetBackend(this); // the texture outlives us: it must not call back
        u->free();
        delete u;
    }
}

// Called by a texture that goes away before the backend.
void SdlRenderBackend::destroyUpload(void* handle) {
    auto* u = static_cast<Upload*>(handle);
    u->owner->uploads_.erase(u);
    u->free();
    delete u;
}

void SdlRenderBackend::setView(Vec2 origin, float pixelsPerUnit, int outputHeight) {
    origin_ = origin;
    scale_ = pixelsPerUnit;
    outputHeight_ = outputHeight;
}

Vec2 SdlRenderBackend::toPixels(Vec2 w) const {
    return {(w.x - origin_.x) * scale_, float(outputHeight_) - (w.y - origin_.y) * scale_};
}

SDL_Texture* SdlRenderBackend::textureFor(Texture2D* tex, bool straight, bool transposed, Vec2 reach,
                                          float top) {
    auto* u = static_cast<Upload*>(tex->backendHandle(this));
    if (!u) {
        u = new Upload{this, tex};
        uploads_.insert(u);
        tex->setBackendHandle(this, u, &SdlRenderBackend::destroyUpload);
    }
    u->lastFrame = frame_;
    u->reachU = std::max(u->reachU, reach.x);
    u->reachV = std::max(u->reachV, reach.y);
    u->topV = std::min(u->topV, top);
    u->seenTopV = std::min(u->seenTopV, top);
    u->seenReachV = std::max(u->seenReachV, reach.y);
    if (u->bytes && !u->covers(tex->getPixelsWide(), tex->getPixelsHigh())) {
        // a draw reaches past the part uploaded; drawn so widely in one frame, the sheet is seen whole
        if (u->madeFrame == frame_) u->allRows = true;
        u->grownFirst = u->firstRow, u->grownRows = u->usedH;
        ++u->grows;
        u->free();
    }
    if (!tex->hasPremultipliedAlpha()) straight = false; // already straight
    SDL_Texture*& slot =
        transposed ? (straight ? u->straightT : u->storedT) : (straight ? u->straight : u->stored);
    if (slot) return slot;
    int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    // a page stored in a layout SDL takes goes up as it is, without the RGBA copy
    if (!u->usedW) u->madeFrame = frame_;
    if (!transposed && (slot = uploadStored(*u, !straight && tex->hasPremultipliedAlpha()))) {
        Uint32 format = 0;
        SDL_QueryTexture(slot, &format, nullptr, nullptr, nullptr);
        size_t bytes = size_t(u->usedW) * size_t(u->usedH) * size_t(SDL_BYTESPERPIXEL(format));
        u->hold(bytes);
        return slot;
    }
    // a page that decodes row by row goes up in strips, never held whole (its sheet is packed to its
    // frames: it has no clear end to leave out)
    if (!transposed && tex->readsInStrips()) return uploadStrips(*u, slot, straight);
    // the texture's own pixels when it can decode them again, else a copy
    std::vector<uint8_t> px = tex->takePixels();
    if (px.size() != size_t(w) * size_t(h) * 4) return nullptr; // its file did not decode (logged)
    if (!u->usedW) u->fit(px.data(), w, h, 4, cropClearEdges_, kStripRows);
    int uw = u->usedW, uh = u->usedH;
    const uint8_t* first = px.data() + size_t(u->firstRow) * size_t(w) * 4;
    if (straight) unpremultiplyAlpha(px);
    if (transposed) { // the held part, its columns as rows
        std::vector<uint8_t> t(size_t(uw) * size_t(uh) * 4);
        for (int y = 0; y < uh; ++y)
            for (int x = 0; x < uw; ++x)
                std::copy_n(first + (size_t(y) * size_t(w) + size_t(x)) * 4, 4,
                            &t[(size_t(x) * size_t(uh) + size_t(y)) * 4]);
        px.swap(t);
        first = px.data();
        w = uh;
        std::swap(uw, uh);
    }
    makeRoom(size_t(uw) * size_t(uh) * 4);
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, uw, uh);
    if (!slot) {
        logAssetError(tex->getName(), std::string("cannot upload texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(slot, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(slot, nullptr, first, w * 4);
    const size_t bytes = size_t(uw) * size_t(uh) * 4;
    u->hold(bytes);
    return slot;
}

SDL_Texture* SdlRenderBackend::uploadStrips(Upload& u, SDL_Texture*& slot, bool straight) {
    Texture2D* tex = u.texture;
    const int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    // the same part as the upload's other copies, when it has one (a sheet packed to its frames has no
    // clear end to leave out: only the band drawn)
    const bool measured = u.usedW != 0;
    if (!measured) u.fit(nullptr, w, h, 4, cropClearEdges_, kStripRows);
    const int uw = u.usedW, uh = u.usedH, y0 = u.firstRow;
    makeRoom(size_t(uw) * size_t(uh) * 4);
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, uw, uh);
    if (!slot) {
        logAssetError(tex->getName(), std::string("cannot upload texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(slot, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const bool ok = tex->forEachStrip(kStripRows, [&](int y, int n, uint8_t* px) {
        const int from = std::max(y, y0), to = std::min(y + n, y0 + uh); // the rows of it held
        if (to <= from) return;
        uint8_t* rows = px + size_t(from - y) * size_t(w) * 4;
        if (straight) unpremultiplyAlpha(rows, size_t(w) * size_t(to - from) * 4);
        const SDL_Rect part{0, from - y0, uw, to - from};
        SDL_UpdateTexture(slot, &part, rows, w * 4);
    });
    if (!ok) { // damaged past its header (logged): nothing of it is drawn
        SDL_DestroyTexture(slot);
        slot = nullptr;
        if (!measured) u.firstRow = u.usedW = u.usedH = 0;
        return nullptr;
    }
    const size_t bytes = size_t(uw) * size_t(uh) * 4;
    u.hold(bytes);
    return slot;
}

SDL_Texture* SdlRenderBackend::uploadStored(Upload& u, bool premultiplied) {
    Texture2D* tex = u.texture;
    auto stored = tex->takeStoredPixels(premultiplied);
    if (!stored) return nullptr;
    Uint32 format = 0;
    switch (stored->format) {
    case PvrPixelFormat::Bgra8888:
        format = SDL_PIXELFORMAT_BGRA32;
        break;
    case PvrPixelFormat::Rgba4444:
        format = SDL_PIXELFORMAT_RGBA4444;
        break;
    case PvrPixelFormat::Rgba5551:
        format = SDL_PIXELFORMAT_RGBA5551;
        break;
    case PvrPixelFormat::Rgb565:
        format = SDL_PIXELFORMAT_RGB565;
        break;
    case PvrPixelFormat::Rgb888:
        format = SDL_PIXELFORMAT_RGB24;
        break;
    default:
        return nullptr;
    }
    const int w = tex->getPixelsWide(), h = tex->getPixelsHigh();
    const size_t pitch = pvrSurfaceBytes(stored->format, uint32_t(w), 1);
    if (stored->bytes.size() < pitch * size_t(h)) return nullptr;
    const bool measured = u.usedW != 0;
    if (!measured)
        u.fit(stored->bytes.data(), w, h, size_t(SDL_BYTESPERPIXEL(format)), cropClearEdges_, kStripRows);
    const int uw = u.usedW, uh = u.usedH;
    makeRoom(size_t(uw) * size_t(uh) * size_t(SDL_BYTESPERPIXEL(format)));
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, uw, uh);
    if (!t) {
        if (!measured) u.firstRow = u.usedW = u.usedH = 0;
        return nullptr; // the RGBA path tries again and reports
    }
    SDL_SetTextureScaleMode(t, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_UpdateTexture(t, nullptr, stored->bytes.data() + pitch * size_t(u.firstRow), int(pitch));
    return t;
}

void SdlRenderBackend::sceneChanged() {
    sceneFrame_ = frame_;
    for (Upload* u : uploads_) u->seenTopV = 1, u->seenReachV = 0;
}

void SdlRenderBackend::endFrame() {
    if (sceneFrame_ && frame_ == sceneFrame_ + kRefitFrames) refitToScene();
    if (budget_ && uploadedBytes_ > budget_) evictOverBudget(0);
}

void SdlRenderBackend::refitToScene() {
    // A sheet seen whole on one screen and through a few of its frames on the next (the title's art on
    // the map) would stay whole as long as it is drawn: once the new screen has settled, an upload holding
    // twice the rows it draws there or more is remade to them at its next draw.
    sceneFrame_ = 0;
    if (!cropClearEdges_) return;
    for (Upload* u : uploads_) {
        if (!u->bytes || u->seenReachV <= 0) continue; // not drawn since: the budget's to free
        const int h = u->texture->getPixelsHigh();
        const int from = Upload::top(u->seenTopV, h) / kStripRows * kStripRows;
        const int to =
            std::min(h, (Upload::reach(u->seenReachV, h) + kStripRows - 1) / kStripRows * kStripRows);
        if (2 * (to - from) > u->usedH) continue;
        u->topV = u->seenTopV, u->reachV = u->seenReachV;
        u->allRows = false;
        u->free();
    }
#ifdef __GLIBC__
    // the screen before is gone by now (its nodes, labels, uploads over the budget): the heap pages it
    // left free go back to the system instead of staying with the process until a later screen reuses them
    malloc_trim(0);
#endif
}

void SdlRenderBackend::makeRoom(size_t incoming) {
    // before the upload, not after: a new screen's sheets would otherwise come on top of the old one's
    if (budget_ && uploadedBytes_ + incoming > budget_) evictOverBudget(incoming);
}

void SdlRenderBackend::evictOverBudget(size_t incoming) {
    evictable_.clear();
    for (Upload* u : uploads_)
        if (u->bytes && u->lastFrame != frame_) evictable_.push_back(u);
    // drawn longest ago first; among those drawn in the same frame, by name, so runs repeat
    std::sort(evictable_.begin(), evictable_.end(), [](const Upload* a, const Upload* b) {
        if (a->lastFrame != b->lastFrame) return a->lastFrame < b->lastFrame;
        return a->texture->getName() < b->texture->getName();
    });
    for (Upload* u : evictable_) {
        if (uploadedBytes_ + incoming <= budget_) break;
        u->free();
    }
}

namespace {
// Whether the triangle's texture axes run closer to the screen's y and x than to its x and y.
// SDL's software rasteriser maps such triangles wrongly when they are screen-aligned (frames
// turned in a sheet), so they are drawn from a transposed copy instead.
bool axesSwapped(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, float tw, float th) {
    float e1x = b.position.x - a.position.x, e1y = b.position.y - a.position.y;
    float e2x = c.position.x - a.position.x, e2y = c.position.y - a.position.y;
    float det = e1x * e2y - e1y * e2x;
    if (det == 0) return false;
    float f1u = (b.tex_coord.x - a.tex_coord.x) * tw, f2u = (c.tex_coord.x - a.tex_coord.x) * tw;
    float f1v = (b.tex_coord.y - a.tex_coord.y) * th, f2v = (c.tex_coord.y - a.tex_coord.y) * th;
    float dudx = (f1u * e2y - f2u * e1y) / det, dudy = (f2u * e1x - f1u * e2x) / det;
    float dvdx = (f1v * e2y - f2v * e1y) / det, dvdy = (f2v * e1x - f1v * e2x) / det;
    return std::fabs(dudx) + std::fabs(dvdy) < std::fabs(dudy) + std::fabs(dvdx);
}
} // namespace

void SdlRenderBackend::beginFrame(Color4B clear) {
    ++frame_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipEmpty_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderBackend::drawBatch(Texture2D* tex, BlendMode mode, const Vertex* v, size_t nv, const int* idx,
                                 size_t ni) {
    if (clipEmpty_ || nv == 0 || ni == 0) return;
    const bool texPremul = tex ? tex->hasPremultipliedAlpha() : true;
    // Premultiplied blending goes through SDL's straight-alpha blend on straight data.
    const bool unpremul = mode == BlendMode::Premultiplied;
    SDL_BlendMode blend = mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (!tex) SDL_SetRenderDrawBlendMode(renderer_, blend);
    scratch_.resize(nv);
    for (size_t i = 0; i < nv; ++i) {
        Vec2 p = toPixels(v[i].pos);
        Color4B c = v[i].color;
        if (unpremul && c.a != 0 && c.a != 255) {
            auto up = [&](uint8_t x) {
                return uint8_t(std::min(255u, (unsigned(x) * 255u + c.a / 2u) / c.a));
            };
            c = {up(c.r), up(c.g), up(c.b), c.a};
        }
        scratch_[i].position = {p.x, p.y};
        scratch_[i].color = {c.r, c.g, c.b, c.a};
        scratch_[i].tex_coord = {v[i].uv.x, v[i].uv.y};
    }
    if (!tex) {
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), int(nv), idx, int(ni));
        return;
    }
    // Runs of triangles with the same orientation, in order, so overlaps keep their draw order.
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    if (truncatesTexels_) {
        // The software rasteriser takes the whole texel under each corner (it truncates u * width): a
        // corner on a texel's edge in a sheet whose side is no power of two (x / width inexact in float)
        // could land a hair short of the edge and move a whole frame by a texel. Corners within a
        // thousandth of a texel below an edge go just past it; all others stay as they are.
        auto snap = [](float u, float size) {
            const double t = double(u) * double(size), k = std::ceil(t);
            return k > t && k - t < 1e-3 ? float((k + 5e-4) / double(size)) : u;
        };
        for (SDL_Vertex& sv : scratch_) sv.tex_coord = {snap(sv.tex_coord.x, tw), snap(sv.tex_coord.y, th)};
    }
    Vec2 reach;
    float top = 1;
    for (const SDL_Vertex& sv : scratch_) {
        reach = {std::max(reach.x, sv.tex_coord.x), std::max(reach.y, sv.tex_coord.y)};
        top = std::min(top, sv.tex_coord.y);
    }
    size_t runStart = 0;
    bool runSwapped = false, uvFitted = false;
    auto drawRun = [&](size_t end) {
        if (end <= runStart) return;
        SDL_Texture* t = textureFor(tex, unpremul && texPremul, runSwapped, reach, top);
        if (!t) return;
        if (!uvFitted) {
            // an upload that holds only the used part of the texture: its coordinates stretch to match
            auto* u = static_cast<const Upload*>(tex->backendHandle(this));
            const int fw = tex->getPixelsWide(), fh = tex->getPixelsHigh();
            if (u->usedW != fw || u->usedH != fh) {
                const float sx = float(fw) / float(u->usedW), sy = float(fh) / float(u->usedH);
                const float dy = float(u->firstRow) / float(u->usedH);
                for (auto& sv : scratch_) // within the upload by its making; clamped for rounding
                    sv.tex_coord = {std::min(1.0f, sv.tex_coord.x * sx),
                                    std::clamp(sv.tex_coord.y * sy - dy, 0.0f, 1.0f)};
            }
            uvFitted = true;
        }
        SDL_SetTextureBlendMode(t, blend);
        if (!runSwapped) {
            SDL_RenderGeometry(renderer_, t, scratch_.data(), int(nv), idx + runStart, int(end - runStart));
            return;
        }
        swapped_.assign(scratch_.begin(), scratch_.end());
        for (auto& sv : swapped_) std::swap(sv.tex_coord.x, sv.tex_coord.y);
        SDL_RenderGeometry(renderer_, t, swapped_.data(), int(nv), idx + runStart, int(end - runStart));
    };
    for (size_t i = 0; i + 2 < ni; i += 3) {
        bool sw = swappedAxesWrong_ && axesSwapped(scratch_[size_t(idx[i])], scratch_[size_t(idx[i + 1])],
                                                   scratch_[size_t(idx[i + 2])], tw, th);
        if (i == 0) runSwapped = sw;
        if (sw != runSwapped) {
            drawRun(i);
            runStart = i;
            runSwapped = sw;
        }
    }
    drawRun(ni - ni % 3);
}

void SdlRenderBackend::setClip(const Rect* r) {
    clipEmpty_ = false;
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    Vec2 a = toPixels({r->getMinX(), r->getMaxY()}); // top-left in pixels
    Vec2 b = toPixels({r->getMaxX(), r->getMinY()});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y));
    int x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    if (x1 <= x0 || y1 <= y0) {
        // SDL takes an empty rectangle as "no clip"; an empty clip must hide everything instead.
        clipEmpty_ = true;
        return;
    }
    SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

} // namespace tk
