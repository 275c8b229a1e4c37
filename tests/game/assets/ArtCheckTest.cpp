// The art check (assetgen --check-art) on a copy of the generated pack with one planted fault of each
// kind, and on fonts rewritten in the generator's other two formats, which must pass.
#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kGen = std::string(TAVOK_BINARY_DIR) + "/assetgen";
const fs::path kPack = fs::path(TAVOK_BINARY_DIR) / "assets";

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// Replaces the first `from` in the file, which must hold it.
void edit(const fs::path& p, const std::string& from, const std::string& to) {
    std::string s = readFile(p);
    size_t at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << p;
    s.replace(at, from.size(), to);
    writeFile(p, s);
}

struct CheckRun {
    int status;
    std::set<std::string> lines;
    std::string output;
};

CheckRun checkArt(const fs::path& dir) {
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy \"" + kGen + "\" --check-art \"" +
                      dir.string() + "\" --pack \"" + kPack.string() + "\" 2>/dev/null";
    CheckRun r{0, {}, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    r.status = pclose(p);
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("art check:", 0) != 0) r.lines.insert(line);
    return r;
}

// A text .fnt in the XML layout: every line becomes an element with its pairs quoted.
std::string fntAsXml(const std::string& text) {
    std::string out = "<?xml version=\"1.0\"?>\n<font>\n";
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // words split at spaces outside quotes
        std::vector<std::string> words(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ' ' && !quoted) {
                if (!words.back().empty()) words.emplace_back();
            } else if (c != '\r') {
                words.back() += c;
            }
        }
        if (words.front().empty()) continue;
        out += "  <" + words.front();
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i].empty()) continue;
            size_t eq = words[i].find('=');
            std::string value = words[i].substr(eq + 1);
            if (value.empty() || value.front() != '"') value = "\"" + value + "\"";
            out += " " + words[i].substr(0, eq) + "=" + value;
        }
        out += "/>\n";
    }
    return out + "</font>\n";
}

class ArtCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGen)) << "build the assetgen target first";
        ASSERT_TRUE(fs::exists(kPack / "language_.json")) << "build the assetpack target first";
        dir_ = fs::temp_directory_path() / ("tavok_artcheck_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::copy(kPack, dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

} // namespace

TEST_F(ArtCheck, TheGeneratedPackHasNothingToReport) {
    CheckRun r = checkArt(dir_);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.lines.empty()) << r.output;
}

TEST_F(ArtCheck, OneFaultOfEachKindIsReportedAndNothingElse) {
    // missing: a standalone picture and a sound
    fs::remove(dir_ / "LoadingLogo.png");
    fs::remove(dir_ / "mp3/sound_ccmb.mp3");
    // wrong size: a standalone picture drawn at another size
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 10, 12, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(small);
    ASSERT_EQ(IMG_SavePNG(small, (dir_ / "guide_mask.png").string().c_str()), 0);
    SDL_FreeSurface(small);
    // frames: one named with the packer's folder prefix, one missing from a sheet and one from an armature
    edit(dir_ / "pvr/welcome.plist", "<key>welcome_bg.png</key>", "<key>welcome/welcome_bg.png</key>");
    edit(dir_ / "pvr/lock.plist", "<key>lock.png</key>", "<key>lock_old.png</key>");
    edit(dir_ / "skeleton/Hheiyan.plist", "<key>Hheiyan_03.png</key>", "<key>Hheiyan_3.png</key>");
    // formats: a sheet exported as PVRTC, a damaged sound, a font glyph gone and a WebP file
    std::string pvrtc(52 + 32, '\0');
    const uint32_t header[13] = {0x03525650, 0, 3, 0, 0, 0, 8, 8, 1, 1, 1, 1, 0};
    for (int i = 0; i < 13; ++i)
        for (int b = 0; b < 4; ++b) pvrtc[size_t(i * 4 + b)] = char(header[i] >> (8 * b));
    writeFile(dir_ / "pvr/level_btn.pvr.ccz", pvrtc);
    writeFile(dir_ / "mp3/sound_syj.mp3", "not a sound at all");
    std::string font = readFile(dir_ / "bmFont/gs_num1.fnt");
    size_t dollar = font.find("char id=36 ");
    ASSERT_NE(dollar, std::string::npos);
    font.erase(dollar, font.find('\n', dollar) - dollar + 1);
    size_t count = font.find("chars count=23");
    ASSERT_NE(count, std::string::npos);
    font.replace(count, 14, "chars count=22");
    edit(dir_ / "bmFont/gs_num1.fnt", readFile(dir_ / "bmFont/gs_num1.fnt"), font);
    fs::create_directories(dir_ / "extra");
    writeFile(dir_ / "extra/title.webp", "RIFF");
    // texts: one key gone, one key without its Japanese
    edit(dir_ / "language_.json", "\"id\": \"qt_fw\"", "\"id\": \"qt_fw_renamed\"");
    // the first entry's Japanese emptied, whatever the texts say
    std::string texts = readFile(dir_ / "language_.json");
    size_t idAt = texts.find("\"id\": \"") + 7, jaAt = texts.find("\"ja\": \"", idAt) + 7;
    std::string firstKey = texts.substr(idAt, texts.find('"', idAt) - idAt);
    size_t jaEnd = jaAt;
    while (texts[jaEnd] != '"') jaEnd += texts[jaEnd] == '\\' ? 2 : 1;
    texts.erase(jaAt, jaEnd - jaAt);
    writeFile(dir_ / "language_.json", texts);

    CheckRun r = checkArt(dir_);
    EXPECT_EQ(r.status >> 8, 1) << r.output;
    const std::set<std::string> expected = {
        "missing: LoadingLogo.png",
        "missing: mp3/sound_ccmb.mp3",
        "missing: bmFont/gs_num1.fnt lacks the glyphs '$'",
        "size: guide_mask.png is 10x12, the layout gives it 160x284",
        "frame: pvr/welcome names frame welcome_bg.png \"welcome/welcome_bg.png\" (drop the folder prefix)",
        "frame: pvr/lock lacks frame lock.png",
        "frame: skeleton/Hheiyan.plist lacks frame Hheiyan_03.png (armature Hheiyan)",
        "text: key qt_fw is missing",
        "text: key " + firstKey + " has no ja text",
    };
    for (const auto& line : expected)
        EXPECT_TRUE(r.lines.count(line)) << "no line \"" << line << "\" in\n" << r.output;
    // lines whose wording comes from the decoders: matched by their start and the reason's key words
    auto hasLine = [&](const std::string& start, const std::string& part) {
        for (const auto& l : r.lines)
            if (l.rfind(start, 0) == 0 && l.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(hasLine("format: pvr/level_btn.pvr.ccz: ", "PVRTC 4bpp RGBA")) << r.output;
    EXPECT_TRUE(hasLine("format: mp3/sound_syj.mp3: ", "")) << r.output;
    EXPECT_TRUE(hasLine("format: extra/title.webp: ", "reads no such file")) << r.output;
    EXPECT_EQ(r.lines.size(), expected.size() + 3) << r.output;
}

// Fonts in the XML and binary layouts stand in for the generated text ones without a finding.
TEST_F(ArtCheck, XmlAndBinaryFontsPass) {
    edit(dir_ / "bmFont/gs_num1.fnt", readFile(dir_ / "bmFont/gs_num1.fnt"),
         fntAsXml(readFile(dir_ / "bmFont/gs_num1.fnt")));
    // a binary font of one page and two glyphs, where the pack's has more: only the glyphs are missing
    std::string bin = "BMF\x03";
    auto block = [&](int type, const std::string& body) {
        bin += char(type);
        for (int b = 0; b < 4; ++b) bin += char((body.size() >> (8 * b)) & 0xff);
        bin += body;
    };
    auto le16 = [](std::string& s, int v) { s += char(v & 0xff), s += char((v >> 8) & 0xff); };
    std::string common;
    for (int v : {39, 30, 64, 512, 1}) le16(common, v);
    common += std::string(5, '\0');
    std::string chars;
    for (int id : {48, 49}) {
        for (int b = 0; b < 4; ++b) chars += char((id >> (8 * b)) & 0xff);
        for (int v : {0, 0, 20, 39, 0, 0, 18}) le16(chars, v);
        chars += char(0), chars += char(15);
    }
    block(2, common);
    block(3, std::string("gs_num4.png\0", 12));
    block(4, chars);
    writeFile(dir_ / "bmFont/gs_num4.fnt", bin);
    CheckRun r = checkArt(dir_);
    ASSERT_EQ(r.lines.size(), 1u) << r.output;
    EXPECT_EQ(r.lines.begin()->rfind("missing: bmFont/gs_num4.fnt lacks the glyphs ' ' '#' '$' '%'", 0), 0u)
        << r.output;
}
