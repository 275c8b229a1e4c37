/*
 * Renders a small set of characters in a given size and colours and lays them out as a bitmap
 * font: one page of pixels plus the .fnt text describing it. bake() draws a canvas per character,
 * packs them, then copies each to the page while writing its line. The position in charset() links
 * character, glyph and rectangle throughout.
 */
#include "tools/assetgen/FontBaker.h"
#include "tools/assetgen/SheetPacker.h"
#include <sstream>

namespace assetgen {

// Each character must appear once and be plain ASCII, since bake() treats every byte as a glyph
// and writes its value as the id.
const std::string& FontBaker::charset() {
    static const std::string cs = "0123456789$+-x/:#%., Xs"; // "s": seconds after a cooking time
    return cs;
}

// The helper adds the "bmFont/" directory and the ".fnt" ending, which bake() later strips again.
const std::vector<FontSpec>& FontBaker::fonts() {
    // Colours follow the screen families: gold for coins, green for gains, white on dark bars.
    auto f = [](const char* n, int size, uint32_t fill, uint32_t outline) {
        return FontSpec{std::string("bmFont/") + n + ".fnt", size, Rgba::hex(fill), Rgba::hex(outline)};
    };
    static const std::vector<FontSpec> all{
        f("bk_num1", 30, 0xffd54f, 0x6d3b00),        f("bk_num2", 16, 0xffffff, 0x1e6b7b),
        f("btn_lv_3_num", 30, 0xfff176, 0x8b4a00),   f("btn_lv_num", 30, 0xffffff, 0x8b4a00),
        f("cfsj_num2", 28, 0xffffff, 0x6d4c41),      f("cfsj_price_num", 28, 0xffe082, 0x5d4037),
        f("cj_award_num", 26, 0xffffff, 0x5e35b1),   f("cj_jd_num", 22, 0xffffff, 0x4527a0),
        f("count_down_num", 30, 0xfff3c4, 0x3e2723), f("cp_num1", 24, 0xffffff, 0x8b5a00),
        f("cp_num2", 26, 0xffffff, 0x8b5a00),        f("cp_num3", 26, 0xfff3e0, 0x6d4c41),
        f("cz_num", 32, 0xffffff, 0x1b5e20),         f("dh_js_num", 30, 0xffffff, 0xbf360c),
        f("dh_num", 30, 0xffffff, 0x0d47a1),         f("green_num", 30, 0x76ff03, 0x1b5e20),
        f("gs_lv_num1", 30, 0xffffff, 0x8b4a00),     f("gs_num1", 30, 0xffffff, 0x5d4037),
        f("gs_num3", 26, 0xffffff, 0x3e2723),        f("gs_num4", 24, 0xfff176, 0x3e2723),
        f("hd_lv_num1", 30, 0xffffff, 0x4a148c),     f("hd_lv_num2", 30, 0xffcc80, 0x4a148c),
        f("hint_xyzp_num1", 30, 0xffffff, 0x00695c), f("js_gq_num", 40, 0xffb238, 0x5d2e00),
        f("js_num1", 34, 0xffd54f, 0x6d3b00),        f("js_num2", 34, 0xff8a80, 0x7f0000),
        f("jsj_num1", 34, 0xffffff, 0x1b5e20),       f("lct_num1", 26, 0xffffff, 0x6d4c41),
        f("lct_num2", 34, 0xffd54f, 0x6d3b00),       f("level_data_num", 28, 0xffffff, 0x5d4037),
        f("nd_num1", 30, 0xffffff, 0x4a148c),        f("nd_num2", 28, 0xffd54f, 0x4a148c),
        f("phone_num3", 24, 0xffd54f, 0x3e2723),     f("qd_num_1", 26, 0xffffff, 0xad1457),
        f("qd_num_2", 26, 0xfff176, 0xad1457),       f("qd_num_3", 28, 0xffffff, 0x1b5e20),
        f("reset_num", 28, 0xffffff, 0x1b5e20),      f("rubbish_num", 24, 0xffffff, 0x37474f),
        f("star_num", 32, 0xffd54f, 0x6d3b00),       f("upNum", 28, 0x76ff03, 0x1b5e20),
        f("xc_num1", 24, 0xf57c00, 0x3e2000),
    };
    return all;
}

// Returns text and pixels without writing files. If the glyphs cannot be packed, only pageName is
// set and fnt stays empty, which is how a caller can tell, as the packer's message is not passed
// on.
FontBaker::Baked FontBaker::bake(const FontSpec& desc, TextRenderer& text) {
    TextStyle st;
    st.fill = desc.fill;
    st.outline = desc.outline;
    // Integer division scales the outline with the size: 16 gives 1, 30 gives 2 and 40 gives 3.
    // The minimum of 1 keeps an outline below size 12.
    st.outlinePx = std::max(1, desc.size / 12);
    std::vector<Canvas> glyphs;
    std::vector<std::pair<int, int>> sizes;
    int ascent = 0, lineH = 0;
    for (char ch : charset()) {
        Canvas g = text.renderLine(std::string(1, ch), desc.size, st, ascent);
        // The line height is that of the tallest glyph, so it is known only after this loop.
        lineH = std::max(lineH, g.height());
        sizes.push_back({g.width(), g.height()});
        glyphs.push_back(std::move(g));
    }
    std::string err;
    auto packed = SheetPacker::pack(sizes, 1024, 2, err);
    Baked out;
    std::string file = desc.name.substr(desc.name.rfind('/') + 1);
    // Cuts the four characters of ".fnt", so "bmFont/js_num1.fnt" yields "js_num1.png".
    out.pageName = file.substr(0, file.size() - 4) + ".png";
    if (!packed) return out;
    Canvas page(packed->width, packed->height);
    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans Bold\" size=" << desc.size
        << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 "
           "outline="
        << st.outlinePx << "\n";
    fnt << "common lineHeight=" << lineH << " base=" << (ascent + st.outlinePx) << " scaleW=" << packed->width
        << " scaleH=" << packed->height << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << out.pageName << "\"\n";
    fnt << "chars count=" << charset().size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const PackedRect& r = packed->rects[i];
        page.blit(glyphs[i], r.x, r.y);
        // Taking one outline width off the advance lets the outlines of neighbours overlap, so
        // digits don't look spaced out: at size 30 a cell 20 wide advances 18. A space advances by
        // a third of the size instead, here 10.
        int adv = charset()[i] == ' ' ? desc.size / 3 : r.w - st.outlinePx;
        // Offsets are zero, so all cells hang from the top of the line and the baselines agree
        // only if renderLine places them alike.
        fnt << "char id=" << int(static_cast<unsigned char>(charset()[i])) << " x=" << r.x << " y=" << r.y
            << " width=" << r.w << " height=" << r.h << " xoffset=0 yoffset=0 xadvance=" << adv
            << " page=0 chnl=15\n";
    }
    out.fnt = fnt.str();
    out.rgba = page.toBytes();
    out.width = page.width();
    out.height = page.height();
    return out;
}

} // namespace assetgen
