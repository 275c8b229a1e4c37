/*
 * Lays text out when its content or box changes and draws from the stored result. layout clears
 * the old result, then either rasterises all lines into one texture or fills glyphs_ with one
 * rectangle per visible glyph. draw turns these into quads through emitQuad, which applies node
 * and text colour, so a colour change needs no new layout. Sizes are in design units, while
 * TrueType measuring happens in texels, rasterScale_ to the unit.
 */
#include "engine/scene/Label.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/render/font/FontCache.h"
#include <algorithm>
#include <cmath>

namespace tk {

RefPtr<Label> Label::create() {
    return createWithSystemFont("", "", 24);
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float size,
                                          const Size& dimensions, TextHAlignment align) {
    RefPtr<Label> l(new Label());
    // The requested name is only a label for getFontName, describe and the texture; the font
    // itself comes from SYSTEM_FONT whatever the name.
    if (!l->initLabel(Kind::TTF, fontName.empty() ? "DejaVu Sans" : fontName, FontCache::SYSTEM_FONT, size,
                      text, dimensions, align))
        return nullptr;
    return l;
}

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                   const Size& dimensions, TextHAlignment align) {
    RefPtr<Label> l(new Label());
    if (!l->initLabel(Kind::TTF, fontFile, fontFile, size, text, dimensions, align)) return nullptr;
    return l;
}

RefPtr<Label> Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                                      TextHAlignment align, float maxLineWidth) {
    RefPtr<Label> l(new Label());
    // The line width travels as the box width, and height 0 leaves the box as tall as the text.
    if (!l->initLabel(Kind::BMFont, fntFile, fntFile, 0, text, Size(maxLineWidth, 0), align)) return nullptr;
    return l;
}

bool Label::initLabel(Kind kind, const std::string& font, const std::string& fontPath, float size,
                      const std::string& text, const Size& dimensions, TextHAlignment align) {
    if (!Node::init()) return false;
    kind_ = kind;
    fontName_ = font;
    fontPath_ = fontPath;
    fontSize_ = std::max(size, 1.0f);
    text_ = text;
    noteChange();
    dimensions_ = Size(std::max(dimensions.width, 0.0f), std::max(dimensions.height, 0.0f));
    align_ = align;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Font and pages are fetched once, because later setters change the text or box but not the
    // font.
    if (kind_ == Kind::BMFont) {
        bm_ = FontCache::getInstance().bmFont(fontPath_);
        loadPages();
    }
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    noteChange();
    layout();
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which means unset, before the comparison, so they do not cause a
    // needless layout.
    Size d(std::max(width, 0.0f), std::max(height, 0.0f));
    if (d == dimensions_) return;
    dimensions_ = d;
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    if (align == align_) return;
    align_ = align;
    layout();
}

void Label::setSystemFontSize(float size) {
    // Raised to 1 before comparing, so asking for 0.5 on a label of size 1 does nothing.
    size = std::max(size, 1.0f);
    if (kind_ != Kind::TTF || size == fontSize_) return;
    fontSize_ = size;
    layout();
}

void Label::layout() {
    // Cleared first because both layouts return early without a font, and the label must not keep
    // drawing its old text.
    texture_.reset();
    glyphs_.clear();
    lineCount_ = 0;
    if (kind_ == Kind::TTF)
        layoutTTF();
    else
        layoutBMFont();
}

float labelRasterScale(float designUnitsPerPixel) {
    // Written as a negation so that NaN also falls back to 1.
    if (!(designUnitsPerPixel > 0)) return 1;
    // For example, 0.5 units per pixel gives 2 texels per unit, 2 units per pixel gives 0.5 and is
    // raised to 1, and 0.1 gives 10 and is cut to 4.
    return std::clamp(1.0f / designUnitsPerPixel, 1.0f, 4.0f);
}

void Label::layoutTTF() {
    // rasterise at the frame's pixel density so text stays sharp on large frames
    float scale = labelRasterScale(Director::getInstance()->getContentScaleFactor());
    // A size of 24 at scale 1.5 asks for a 36 pixel font.
    TtfFont* font = FontCache::getInstance().ttf(fontPath_, static_cast<int>(std::lround(fontSize_ * scale)));
    rasterScale_ = scale;
    if (!font) {
        setContentSize(dimensions_);
        return;
    }
    // The font measures in texels, so the wrap width has to be scaled to match.
    auto lines = wrapText(decodeUtf8(text_), dimensions_.width * scale,
                          [font](std::u32string_view run) { return font->measure(run); });
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, font->measure(l));
    // Rounded up so the widest line is not cut: 100.3 units at scale 1.5 make 150.45 and give 151
    // texels.
    int width = dimensions_.width > 0 ? static_cast<int>(std::ceil(dimensions_.width * scale))
                                      : static_cast<int>(std::ceil(widest));
    lineCount_ = lines.size();
    auto bmp = font->render(lines, align_, width);
    // A bitmap without area gets no texture, and draw then returns early.
    if (bmp.width > 0 && bmp.height > 0)
        texture_ = Texture2D::createWithPixels(std::move(bmp.rgba), bmp.width, bmp.height, true, fontName_);
    float height = dimensions_.height > 0 ? dimensions_.height : static_cast<float>(bmp.height) / scale;
    setContentSize(
        Size(dimensions_.width > 0 ? dimensions_.width : static_cast<float>(width) / scale, height));
}

void Label::loadPages() {
    pages_.clear();
    if (!bm_) return;
    std::string dir;
    // Page names are taken relative to the font file, so "fonts/a.fnt" looks for its pages in
    // "fonts/".
    if (auto slash = fontPath_.find_last_of('/'); slash != std::string::npos)
        dir = fontPath_.substr(0, slash + 1);
    // Each page takes a slot even when its image fails to load, because glyphs refer to pages by
    // index.
    for (auto& page : bm_->pages()) {
        // a missing page is logged by the cache; its glyphs are skipped when drawing
        pages_.push_back(RefPtr<Texture2D>(TextureCache::getInstance()->addImage(dir + page)));
    }
}

void Label::layoutBMFont() {
    if (!bm_) {
        setContentSize(dimensions_);
        return;
    }
    const BMFontConfig& cfg = *bm_;
    // Must add up widths just as the placing loop below moves the pen, or centred and
    // right-aligned lines shift.
    auto advance = [&cfg](std::u32string_view run) {
        float w = 0;
        char32_t prev = 0;
        for (char32_t c : run) {
            const BMGlyph* g = cfg.glyph(c);
            // A character without a glyph leaves prev alone, so kerning applies between the
            // neighbours that are drawn.
            if (!g) continue;
            w += static_cast<float>(cfg.kerning(prev, c) + g->xadvance);
            prev = c;
        }
        return w;
    };
    decodeUtf8(text_, decoded_);
    if (dimensions_.width > 0) {
        wrapped_ = wrapText(decoded_, dimensions_.width, advance);
        // The views point into wrapped_, or into decoded_ in the other branch, so neither may
        // change before the glyphs are placed.
        lines_.assign(wrapped_.begin(), wrapped_.end());
    } else {
        splitLines(decoded_, lines_);
    }
    const std::vector<std::u32string_view>& lines = lines_;
    float widest = 0;
    for (auto& l : lines) widest = std::max(widest, advance(l));
    float boxW = dimensions_.width > 0 ? dimensions_.width : widest;
    // lines are lineHeight apart; the box hugs the band the font's glyphs cover, wherever its generator
    // put that band inside the line
    const float band = float(cfg.inkBottom() - cfg.inkTop());
    // Three lines with a line height of 40 and a band of 30 make 2 * 40 + 30 = 110, not 120.
    float textH = lines.empty() ? 0.0f : float(lines.size() - 1) * float(cfg.lineHeight()) + band;
    float boxH = dimensions_.height > 0 ? dimensions_.height : textH;
    lineCount_ = lines.size();
    for (size_t li = 0; li < lines.size(); ++li) {
        float pen = alignedLineX(align_, advance(lines[li]), boxW);
        // Measured downwards from the top of the box. Taking off inkTop puts the band's upper edge
        // at 0 on the first line: with inkTop 5, a glyph with yoffset 5 starts at -5 + 5 = 0.
        float top = static_cast<float>(li * cfg.lineHeight()) - float(cfg.inkTop());
        char32_t prev = 0;
        for (char32_t c : lines[li]) {
            const BMGlyph* g = cfg.glyph(c);
            if (!g) continue;
            pen += static_cast<float>(cfg.kerning(prev, c));
            prev = c;
            // Glyphs without area, such as a usual space, add no quad but still move the pen.
            if (g->width > 0 && g->height > 0) {
                float w = float(g->width), h = float(g->height);
                // Flips from y down to y up: in a box 110 high, a glyph 20 high at the very top
                // gets y 110 - 20 = 90.
                glyphs_.push_back({Rect(pen + float(g->xoffset), boxH - (top + float(g->yoffset) + h), w, h),
                                   Rect(float(g->x), float(g->y), w, h), g->page});
            }
            pen += static_cast<float>(g->xadvance);
        }
    }
    setContentSize(Size(boxW, boxH));
}

void Label::emitQuad(Renderer& renderer, const AffineTransform& world, Texture2D* tex, const Rect& local,
                     const Rect& texRect) {
    float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    if (tw <= 0 || th <= 0) return;
    bool premultiplied = tex->hasPremultipliedAlpha();
    const Color3B& dc = getDisplayedColor();
    // Opacity 128 with text alpha 128 gives 16384 / 255, cut to 64.
    int a = getDisplayedOpacity() * textColor_.a / 255;
    auto channel = [&](uint8_t node, uint8_t text) {
        int v = node * text / 255;
        // Premultiplied blending expects colour already scaled by alpha, so 200 at alpha 64
        // becomes 50. This must agree with the blend mode chosen below.
        return static_cast<uint8_t>(premultiplied ? v * a / 255 : v);
    };
    Color4B col{channel(dc.r, textColor_.r), channel(dc.g, textColor_.g), channel(dc.b, textColor_.b),
                static_cast<uint8_t>(a)};
    float u0 = texRect.getMinX() / tw, u1 = texRect.getMaxX() / tw;
    float vTop = texRect.getMinY() / th, vBottom = texRect.getMaxY() / th;
    // Texture rows run downwards and label y upwards, so the corners with the lowest y take
    // vBottom.
    Vertex quad[4] = {
        {world.apply({local.getMinX(), local.getMinY()}), col, {u0, vBottom}},
        {world.apply({local.getMaxX(), local.getMinY()}), col, {u1, vBottom}},
        {world.apply({local.getMinX(), local.getMaxY()}), col, {u0, vTop}},
        {world.apply({local.getMaxX(), local.getMaxY()}), col, {u1, vTop}},
    };
    renderer.drawQuad(tex, premultiplied ? BlendMode::Premultiplied : BlendMode::NonPremultiplied, quad);
}

void Label::draw(Renderer& renderer, const AffineTransform& world) {
    if (getDisplayedOpacity() == 0 || textColor_.a == 0) return;
    if (kind_ == Kind::TTF) {
        if (!texture_) return;
        float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
        float w = tw / rasterScale_, h = th / rasterScale_;
        // a set height shorter than the text crops its bottom lines
        float shown = std::min(h, size_.height);
        // Rounding in shown * scale can pass the texture's last row, and a texture coordinate past 1
        // makes SDL drop the whole quad.
        emitQuad(renderer, world, texture_, Rect(0, size_.height - shown, w, shown),
                 Rect(0, 0, tw, std::min(th, shown * rasterScale_)));
        return;
    }
    for (auto& g : glyphs_) {
        // Skips glyphs whose page index is outside the list or whose image did not load.
        if (g.page < 0 || size_t(g.page) >= pages_.size() || !pages_[g.page]) continue;
        emitQuad(renderer, world, pages_[g.page], g.local, g.texRect);
    }
}

void Label::describe(NodeInfo& info) const {
    info.text = text_;
    info.font = fontName_;
}

} // namespace tk
