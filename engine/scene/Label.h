#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/font/BMFontConfig.h"
#include "engine/render/font/TextLayout.h"
#include "engine/scene/Node.h"
#include <string>
#include <vector>

namespace tk {

// Text: a TrueType font (a file through the search paths, or the system font, DejaVu Sans with a CJK
// fallback) rasterised into one texture, or an AngelCode bitmap font drawn one quad per glyph from its
// page images. The content size is the laid-out text: the widest line (or the wrap width when one is
// set) by the number of lines (or the set height). Text is drawn white tinted by the node's colour.
// TrueType text is rasterised at the frame's pixel density (set when the text is laid out), so its
// size in design units may differ by a fraction of a unit between frame sizes.
// A missing or damaged font is logged once as an asset error and the label draws nothing.
// Texels per design unit for TrueType text: the frame's pixel density, from 1 to 4.
float labelRasterScale(float designUnitsPerPixel);

class Label : public Node {
public:
    static RefPtr<Label> create(); // system font, 24 px, empty
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                              float size, const Size& dimensions = Size(),
                                              TextHAlignment align = TextHAlignment::LEFT);
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                       const Size& dimensions = Size(),
                                       TextHAlignment align = TextHAlignment::LEFT);
    static RefPtr<Label> createWithBMFont(const std::string& fntFile, const std::string& text,
                                          TextHAlignment align = TextHAlignment::LEFT,
                                          float maxLineWidth = 0);

    // Laying out again only when something changed.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Width 0: no wrapping; height 0: as tall as the text.
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    void setAlignment(TextHAlignment align) { setHorizontalAlignment(align); }
    void setHorizontalAlignment(TextHAlignment align);
    TextHAlignment getHorizontalAlignment() const { return align_; }
    // TrueType labels only.
    void setSystemFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // A colour for the text alone, on top of the node colour.
    void setTextColor(const Color4B& c) { textColor_ = c; }
    const Color4B& getTextColor() const { return textColor_; }
    size_t getStringNumLines() const { return lineCount_; }
    bool isBitmapFont() const { return kind_ == Kind::BMFont; }
    const std::string& getFontName() const { return fontName_; }

    void draw(Renderer& renderer, const AffineTransform& world) override;
    void describe(NodeInfo& info) const override;

protected:
    enum class Kind { TTF, BMFont };
    bool initLabel(Kind kind, const std::string& font, const std::string& fontPath, float size,
                   const std::string& text, const Size& dimensions, TextHAlignment align);
    void layout();
    void layoutTTF();
    void layoutBMFont();
    void loadPages();
    void emitQuad(Renderer& renderer, const AffineTransform& world, Texture2D* tex, const Rect& local,
                  const Rect& texRect);

    struct Glyph {
        Rect local;   // in the label, y up
        Rect texRect; // in page pixels, y down
        int page = 0;
    };

    Kind kind_ = Kind::TTF;
    std::string text_, fontName_, fontPath_;
    float fontSize_ = 24;
    Size dimensions_;
    TextHAlignment align_ = TextHAlignment::LEFT;
    Color4B textColor_;
    size_t lineCount_ = 0;
    RefPtr<Texture2D> texture_; // TrueType: the rasterised text, rasterScale_ texels per unit
    float rasterScale_ = 1;
    RefPtr<BMFontConfig> bm_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::vector<Glyph> glyphs_;
    // bitmap-font layout buffers, kept so that a label set every frame or second reuses their storage
    std::u32string decoded_;
    std::vector<std::u32string> wrapped_;
    std::vector<std::u32string_view> lines_;
};

} // namespace tk
