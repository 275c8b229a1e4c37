/*
 * Checks that FontFile maps real font files byte for byte, refuses paths and buffers that hold no
 * font, and that TtfFont draws the same from a mapped file as from bytes in memory. The tests read
 * the fonts at FontCache::SYSTEM_FONT and FontCache::CJK_FALLBACK, so both must exist on the
 * machine. The fixture supplies a scratch directory for the files that must not open.
 */
#include "engine/render/font/FontFile.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/font/FontCache.h"
#include "engine/render/font/TtfFont.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tk;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::path(TAVOK_BINARY_DIR) / "test_tmp" / ("fontfile_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

} // namespace

TEST_F(FontFileTest, MapsWhatCanBeMappedAndRefusesWhatHoldsNoFont) {
    // Opening the stream creates the file, and nothing is written, so it stays zero bytes long.
    std::ofstream(dir / "empty.ttf").flush();
    fs::create_directories(dir / "folder.ttf");
    struct Case {
        std::string path;
        bool opens;
    } cases[] = {
        {FontCache::SYSTEM_FONT, true},          {FontCache::CJK_FALLBACK, true},
        {(dir / "empty.ttf").string(), false},   {(dir / "folder.ttf").string(), false},
        {(dir / "missing.ttf").string(), false},
    };
    for (const Case& c : cases) {
        auto f = FontFile::open(c.path);
        ASSERT_EQ(bool(f), c.opens) << c.path;
        if (!f) continue;
        EXPECT_TRUE(f->mapped()) << c.path;
        auto want = bytesOf(c.path);
        // Must stop the test on a mismatch: std::equal below takes its length from want alone and
        // would read past a shorter mapping.
        ASSERT_EQ(f->size(), want.size()) << c.path;
        EXPECT_TRUE(std::equal(want.begin(), want.end(), f->data())) << c.path;
    }
    EXPECT_FALSE(FontFile::fromBytes({}));
}

// Faces read from a mapped file draw exactly what faces read from the same bytes in memory, for the
// primary face and its fallback, and the file stays usable while any face opened from it is open.
TEST_F(FontFileTest, FacesFromAMappedFileDrawAsFromBytes) {
    std::string error;
    auto mappedLatin = FontFile::open(FontCache::SYSTEM_FONT);
    auto mappedCjk = FontFile::open(FontCache::CJK_FALLBACK);
    ASSERT_TRUE(mappedLatin && mappedCjk);
    auto mapped = TtfFont::open(mappedLatin, 24, mappedCjk, &error);
    // Dropped before rendering, so the drawing below depends on the references held by the face.
    mappedLatin.reset(), mappedCjk.reset(); // the face keeps them
    auto read = TtfFont::open(FontFile::fromBytes(bytesOf(FontCache::SYSTEM_FONT)), 24,
                              FontFile::fromBytes(bytesOf(FontCache::CJK_FALLBACK)), &error);
    ASSERT_TRUE(mapped && read) << error;
    // The second line mixes ideographs with Latin letters to bring in the fallback face as well as
    // the primary one.
    const std::vector<std::u32string> lines = {U"Tavok 12:30", U"\u4E2D\u6587 mix"};
    auto a = mapped->render(lines, TextHAlignment::CENTER, 240);
    auto b = read->render(lines, TextHAlignment::CENTER, 240);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(a.rgba, b.rgba);
    // Two blank images would also compare equal, so at least one byte must be set.
    EXPECT_TRUE(std::any_of(a.rgba.begin(), a.rgba.end(), [](uint8_t v) { return v != 0; }));
}
