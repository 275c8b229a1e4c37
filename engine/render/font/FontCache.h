#pragma once
#include "engine/render/font/BMFontConfig.h"
#include "engine/render/font/TtfFont.h"
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tk {

// Opened TrueType faces by (file, size), each font file opened once for all its sizes, and parsed
// bitmap-font descriptions by file, so labels that share a font share its data. Files go through FileUtils; a
// missing or damaged one is logged once as an asset error and answered with null from then on.
class FontCache {
public:
    static FontCache& getInstance();
    static constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* CJK_FALLBACK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    TtfFont* ttf(const std::string& file, int size);
    TtfFont* systemFont(int size) { return ttf(SYSTEM_FONT, size); }
    BMFontConfig* bmFont(const std::string& file);
    // Drops everything (tests; a low-memory purge). Labels keep their rasterised text.
    void purge();

private:
    // A font file's bytes by full path, opened once for all its sizes; null when it cannot be read.
    TtfFont::FileBytes fontFile(const std::string& fullPath);

    std::map<std::pair<std::string, int>, std::unique_ptr<TtfFont>> ttf_;
    std::map<std::string, TtfFont::FileBytes> files_;
    std::map<std::string, RefPtr<BMFontConfig>> bm_;
};

} // namespace tk
