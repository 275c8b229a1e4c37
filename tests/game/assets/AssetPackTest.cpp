// Checks the built asset pack (the assetpack target) against what the game and its labels need.
#include "engine/render/formats/Ccz.h"
#include "engine/render/formats/Plist.h"
#include "engine/render/formats/PvrImage.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <rapidjson/document.h>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kPack = std::string(TAVOK_BINARY_DIR) + "/assets";
const std::string kGen = std::string(TAVOK_BINARY_DIR) + "/assetgen";

std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    status = pclose(p);
    return out;
}

int countConversions(const std::string& s) {
    int n = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '%') continue;
        if (s[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < s.size() && isdigit(static_cast<unsigned char>(s[j]))) ++j;
        if (j < s.size() && (s[j] == 'd' || s[j] == 'u')) ++n;
    }
    return n;
}

// Every frame name of every sheet in the pack.
const std::set<std::string>& packFrames() {
    static const std::set<std::string> frames = [] {
        std::set<std::string> out;
        if (!fs::exists(kPack + "/pvr")) return out;
        for (const auto& e : fs::directory_iterator(kPack + "/pvr")) {
            if (e.path().extension() != ".plist") continue;
            std::string err;
            auto pl = tk::parsePlist(readFile(e.path()), err);
            if (!pl) continue;
            if (const auto* fr = pl->find("frames"))
                for (const auto& [name, v] : fr->entries()) out.insert(name);
        }
        return out;
    }();
    return frames;
}

// The language file as key -> language code -> text (empty when the file does not parse).
std::map<std::string, std::map<std::string, std::string>> loadTexts() {
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::string json = readFile(kPack + "/language_.json");
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    if (doc.HasParseError() || !doc.IsArray()) return texts;
    for (const auto& e : doc.GetArray()) {
        if (!e.IsObject() || !e.HasMember("id") || !e["id"].IsString()) continue;
        for (const char* code : {"en", "zh-rCN", "zh-rTW", "ja"})
            if (e.HasMember(code) && e[code].IsString())
                texts[e["id"].GetString()][code] = e[code].GetString();
    }
    return texts;
}

// Index of the bracket that closes the one at `open`, or npos.
size_t matchingClose(const std::string& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            for (++i; i < s.size() && s[i] != '"'; ++i)
                if (s[i] == '\\') ++i;
            continue;
        }
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') {
            if (--depth == 0) return i;
        }
    }
    return std::string::npos;
}

// When the lookup whose '(' is at `open` feeds fillTemplate(lookup, {a, b, ...}), the number of
// values passed; -1 otherwise.
int templateFields(const std::string& src, size_t callStart, size_t open) {
    std::string before = src.substr(callStart > 80 ? callStart - 80 : 0, callStart > 80 ? 80 : callStart);
    const std::string via = "ReadJson::getInstance()->";
    while (!before.empty() && isspace(static_cast<unsigned char>(before.back()))) before.pop_back();
    if (before.size() >= via.size() && before.compare(before.size() - via.size(), via.size(), via) == 0)
        before.resize(before.size() - via.size());
    const std::string fill = "fillTemplate(";
    if (before.size() < fill.size() || before.compare(before.size() - fill.size(), fill.size(), fill) != 0)
        return -1;
    size_t close = matchingClose(src, open);
    if (close == std::string::npos) return -1;
    size_t i = close + 1;
    while (i < src.size() && isspace(static_cast<unsigned char>(src[i]))) ++i;
    if (i >= src.size() || src[i] != ',') return -1;
    for (++i; i < src.size() && isspace(static_cast<unsigned char>(src[i]));) ++i;
    if (i >= src.size() || src[i] != '{') return -1;
    size_t end = matchingClose(src, i);
    if (end == std::string::npos) return -1;
    std::string inner = src.substr(i + 1, end - i - 1);
    if (inner.find_first_not_of(" \t\n") == std::string::npos) return 0;
    int fields = 1, depth = 0;
    for (char c : inner) {
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == ',' && depth == 0) ++fields;
    }
    return fields;
}

// A printf key pattern ("bkfy_content_%d", "yd_ms_%02d") as a regex over whole keys.
std::regex keyPatternRegex(const std::string& pattern) {
    std::string re;
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%') {
            size_t j = i + 1;
            while (j < pattern.size() && isdigit(static_cast<unsigned char>(pattern[j]))) ++j;
            if (j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 'u')) {
                re += "-?[0-9]+";
                i = j;
                continue;
            }
            if (j < pattern.size() && pattern[j] == 's') {
                re += "[A-Za-z0-9_]+";
                i = j;
                continue;
            }
        }
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_') re += '\\';
        re += c;
    }
    return std::regex(re);
}

bool packHas(const std::string& name) {
    return fs::exists(kPack + "/" + name) || packFrames().count(name) != 0;
}

class AssetPack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kPack + "/language_.json"))
            << "no asset pack at " << kPack << ": build the assetpack target first";
    }
};

} // namespace

// The scan takes every quoted asset name of game/ (a literal or a printf pattern) and asks the
// pack for it; a pattern is expanded over the ranges the manifest declares for it.
TEST_F(AssetPack, HoldsEveryAssetTheGameNames) {
    int status = 0;
    std::string listing = run("\"" + kGen + "\" --list", status);
    ASSERT_EQ(status, 0) << "assetgen --list failed";
    std::map<std::string, std::vector<std::string>> expansions;
    std::stringstream ls(listing);
    for (std::string line; std::getline(ls, line);) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) expansions[line.substr(0, tab)].push_back(line.substr(tab + 1));
    }
    ASSERT_FALSE(expansions.empty());

    const std::regex quoted(R"re("([^"\\\n ]+\.(png|plist|fnt|mp3|json|TTF|ttf|xml|ExportJson))")re");
    const std::regex skeleton(R"re("(skeleton/[^"\\\n.%]+)")re");
    const std::regex sheetBase(R"re("(pvr/[A-Za-z0-9_]+)")re");
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(std::string(TAVOK_SOURCE_DIR) + "/game")) {
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string src = readFile(e.path());
        std::string where = e.path().filename().string();
        for (std::sregex_iterator it(src.begin(), src.end(), quoted), end; it != end; ++it) {
            std::string name = (*it)[1];
            // "<...>" is a placeholder in a comment ("smog_<kSmogFrames>.png"), not a name.
            if (name.find("_config.xml") != std::string::npos || name.front() == '.' || name.front() == '%' ||
                name.find('<') != std::string::npos)
                continue;
            ++checked;
            if (name.find('%') == std::string::npos) {
                if (!packHas(name)) missing.push_back(name + " (" + where + ")");
                continue;
            }
            auto ex = expansions.find(name);
            if (ex == expansions.end()) {
                // Patterns of non-image files (fonts, sounds) have no manifest ranges: ask for one sample.
                missing.push_back(name + " (pattern without manifest ranges, " + where + ")");
                continue;
            }
            for (const auto& n : ex->second)
                if (!packHas(n)) missing.push_back(n + " (from " + name + ", " + where + ")");
        }
        for (std::sregex_iterator it(src.begin(), src.end(), skeleton), end; it != end; ++it) {
            std::string base = (*it)[1];
            ++checked;
            for (const char* suffix : {".png", ".plist", ".xml"})
                if (!fs::exists(kPack + "/" + base + suffix))
                    missing.push_back(base + suffix + " (" + where + ")");
        }
        for (std::sregex_iterator it(src.begin(), src.end(), sheetBase), end; it != end; ++it) {
            std::string base = (*it)[1];
            ++checked;
            for (const char* suffix : {".plist", ".pvr.ccz"})
                if (!fs::exists(kPack + "/" + base + suffix))
                    missing.push_back(base + suffix + " (" + where + ")");
        }
    }
    std::string all;
    for (const auto& m : missing) all += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " names the game uses are not in the pack:" << all;
    // The manifest's own patterns all expand to files or frames that exist.
    for (const auto& [pattern, names] : expansions)
        for (const auto& n : names) EXPECT_TRUE(packHas(n)) << n << " of " << pattern;
    RecordProperty("names_checked", int(checked));
}

TEST_F(AssetPack, SheetFramesLieInsideTheirTexturesAndDoNotOverlap) {
    const uint32_t key[4] = {TAVOK_PVR_KEY};
    size_t sheets = 0;
    for (const auto& e : fs::directory_iterator(kPack + "/pvr")) {
        if (e.path().extension() != ".plist") continue;
        ++sheets;
        std::string err;
        auto pl = tk::parsePlist(readFile(e.path()), err);
        ASSERT_TRUE(pl) << e.path() << ": " << err;
        std::string texName = pl->find("metadata")->getString("textureFileName");
        auto bytes = readFile(e.path().parent_path() / texName);
        std::vector<uint8_t> raw(bytes.begin(), bytes.end());
        // Protected with the build's key: decodes with it, and a plain reader cannot skip it.
        ASSERT_EQ(std::string(bytes.substr(0, 4)), "CCZp") << texName;
        auto pvrBytes = tk::decodeCcz(raw, key, err);
        ASSERT_TRUE(pvrBytes) << texName << ": " << err;
        auto pvr = tk::readPvr(*pvrBytes, err);
        ASSERT_TRUE(pvr) << texName << ": " << err;
        EXPECT_LE(pvr->width, 2048);
        EXPECT_LE(pvr->height, 2048);
        struct R {
            int x, y, w, h;
            std::string n;
        };
        std::vector<R> rects;
        for (const auto& [name, f] : pl->find("frames")->entries()) {
            R r{0, 0, 0, 0, name};
            ASSERT_EQ(std::sscanf(f.getString("frame").c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h),
                      4)
                << name;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= pvr->width &&
                        r.y + r.h <= pvr->height)
                << name << " lies outside " << texName;
            rects.push_back(r);
        }
        int reachX = 0, reachY = 0;
        for (size_t i = 0; i < rects.size(); ++i) {
            reachX = std::max(reachX, rects[i].x + rects[i].w);
            reachY = std::max(reachY, rects[i].y + rects[i].h);
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const R &a = rects[i], &b = rects[j];
                bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
                EXPECT_FALSE(overlap) << a.n << " overlaps " << b.n << " in " << texName;
            }
        }
        // No clear end: the driver's copy and the decoded pixels of a sheet are all frames and their
        // two pixels of padding (the width is a multiple of 4).
        EXPECT_EQ(pvr->height, reachY + 2) << texName;
        EXPECT_EQ(pvr->width, (reachX + 2 + 3) / 4 * 4) << texName;
    }
    EXPECT_EQ(sheets, 47u);
}

TEST_F(AssetPack, BitmapFontsCoverTheCharactersLabelsShow) {
    const std::string needed = "0123456789$+-x/:#%";
    size_t fonts = 0;
    for (const auto& e : fs::directory_iterator(kPack + "/bmFont")) {
        if (e.path().extension() != ".fnt") continue;
        ++fonts;
        std::string fnt = readFile(e.path());
        std::set<int> ids;
        std::smatch m;
        const std::regex charLine(R"(char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+))");
        int scaleW = 0, scaleH = 0;
        std::sscanf(fnt.substr(fnt.find("scaleW=")).c_str(), "scaleW=%d scaleH=%d", &scaleW, &scaleH);
        for (std::sregex_iterator it(fnt.begin(), fnt.end(), charLine), end; it != end; ++it) {
            ids.insert(std::stoi((*it)[1]));
            EXPECT_LE(std::stoi((*it)[2]) + std::stoi((*it)[4]), scaleW) << e.path().filename();
            EXPECT_LE(std::stoi((*it)[3]) + std::stoi((*it)[5]), scaleH) << e.path().filename();
        }
        for (char c : needed) EXPECT_TRUE(ids.count(c)) << e.path().filename() << " lacks '" << c << "'";
        std::smatch page;
        ASSERT_TRUE(std::regex_search(fnt, page, std::regex("page id=0 file=\"([^\"]+)\""))) << e.path();
        EXPECT_TRUE(fs::exists(e.path().parent_path() / page[1].str())) << page[1];
    }
    EXPECT_GT(fonts, 0u);
}

TEST_F(AssetPack, SoundsAreMp3AndTheFontsAreThere) {
    for (const char* n :
         {"mp3/music_bg_normal.mp3", "mp3/music_bg_game.mp3", "mp3/sound_djyx.mp3", "mp3/sound_djwx.mp3"}) {
        std::string b = readFile(kPack + "/" + n);
        ASSERT_GT(b.size(), 400u) << n;
        // An MPEG audio frame sync word opens the file (no tag in front).
        EXPECT_EQ(uint8_t(b[0]), 0xFF) << n;
        EXPECT_EQ(uint8_t(b[1]) & 0xE0, 0xE0) << n;
    }
    EXPECT_GT(fs::file_size(kPack + "/fonts/BRLNSDB.TTF"), 10000u);
}

// The language file: every key has all four languages, no empty text, and the same number of
// printf fields in every language; the keys the game fills carry the fields its callers pass.
TEST_F(AssetPack, LanguageFileHasEveryKeyInEveryLanguage) {
    std::string json = readFile(kPack + "/language_.json");
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.IsArray());
    std::map<std::string, std::map<std::string, std::string>> texts;
    for (const auto& e : doc.GetArray()) {
        ASSERT_TRUE(e.IsObject() && e.HasMember("id") && e["id"].IsString());
        std::string id = e["id"].GetString();
        EXPECT_FALSE(texts.count(id)) << id << " twice";
        for (const char* code : {"en", "zh-rCN", "zh-rTW", "ja"}) {
            ASSERT_TRUE(e.HasMember(code) && e[code].IsString()) << id << " lacks " << code;
            std::string t = e[code].GetString();
            EXPECT_FALSE(t.empty()) << id << "." << code << " is empty";
            texts[id][code] = t;
        }
        int fields = countConversions(texts[id]["en"]);
        for (const auto& [code, t] : texts[id]) EXPECT_EQ(countConversions(t), fields) << id << "." << code;
    }
    // Keys and the number of fields their callers fill.
    std::vector<std::pair<std::string, int>> required{
        {"scsj_tysm", 1},    {"qt_lock_x", 2},    {"qt_lock_0", 0},    {"qt_fw", 0},
        {"qt_ls", 0},        {"cj_sm", 0},        {"bkfy_gain", 0},    {"cfsj_ms", 0},
        {"cfsj_ms_2000", 1}, {"cfsj_ms_2500", 2}, {"cfsj_ms_3100", 0}, {"cfsj_ms_3200", 0},
        {"cfsj_qt_3100", 0}, {"cfsj_qt_3200", 0}};
    // Ids of a content table: its second column ("group,id,...").
    auto csvIds = [](const std::string& file) {
        std::vector<int> ids;
        std::stringstream ss(readFile(std::string(TAVOK_SOURCE_DIR) + "/game/data/tables/" + file));
        for (std::string line; std::getline(ss, line);) {
            auto comma = line.find(',');
            if (line.empty() || !isdigit(static_cast<unsigned char>(line[0])) || comma == std::string::npos)
                continue;
            ids.push_back(std::stoi(line.substr(comma + 1)));
        }
        return ids;
    };
    for (int i = 101; i <= 159; ++i) required.push_back({"scsj_sc_" + std::to_string(i), 0});
    for (int d = 1001; d <= 1144; ++d) required.push_back({"cp_" + std::to_string(d), 0});
    for (int a = 1; a <= 21; ++a) {
        required.push_back({"cj_cj_" + std::to_string(a), 0});
        required.push_back({"cj_cj_tj_" + std::to_string(a), 1});
    }
    for (int k = 5001; k <= 5010; ++k) required.push_back({"cfsj_cj_" + std::to_string(k), 0});
    for (int k = 2001; k <= 2017; ++k) required.push_back({"cfsj_yp_" + std::to_string(k), 0});
    for (int k = 2501; k <= 2511; ++k) required.push_back({"cfsj_yp_" + std::to_string(k), 0});
    for (int k = 1; k <= 10; ++k) required.push_back({"xyzp_jlsm_" + std::to_string(k), 0});
    for (int s : {5101, 5102, 5201, 5202, 5203, 5204, 5205, 5206, 5207, 5208, 5301, 5302, 5303, 5304, 5401,
                  5402, 5501, 5502, 5503})
        required.push_back({"yd_ms_" + std::to_string(s), 0});
    for (int id : csvIds("capsules.csv")) required.push_back({"nd_name_" + std::to_string(id), 0});
    for (int id : csvIds("encyclopedia.csv")) {
        required.push_back({"bkfy_name_" + std::to_string(id), 0});
        required.push_back({"bkfy_content_" + std::to_string(id), 0});
    }
    for (const auto& [key, fields] : required) {
        auto it = texts.find(key);
        if (it == texts.end()) {
            ADD_FAILURE() << "language_.json lacks " << key;
            continue;
        }
        EXPECT_EQ(countConversions(it->second["en"]), fields) << key;
    }
}

// Text images show the words of their language: the four variants of one picture differ.
TEST_F(AssetPack, LocalizedTextImagesDifferByLanguage) {
    for (const char* pattern :
         {"name_logo_%d.png", "pause_pause_%d.png", "hint_bt_3_%d.png", "cfsj_bq_tw_2_1_%d.png"}) {
        std::set<std::string> variants;
        for (int lang : {0, 1, 21, 9}) {
            char name[96];
            std::snprintf(name, sizeof name, pattern, lang);
            ASSERT_TRUE(fs::exists(kPack + "/" + name)) << name;
            variants.insert(readFile(kPack + "/" + name));
        }
        EXPECT_EQ(variants.size(), 4u) << pattern;
    }
}

// Every text lookup in game/ names a key the language file has: literal keys, printf patterns
// ("bkfy_content_%d") and prefixes glued to a number ("cp_" + id, key("scsj_sc_", id)) each need
// at least one key; where a lookup feeds fillTemplate, its keys carry as many fields as it passes.
TEST_F(AssetPack, LanguageFileHasEveryKeyTheGameLooksUp) {
    auto texts = loadTexts();
    ASSERT_FALSE(texts.empty());
    // text(...) is also the content tables' column accessor; its column names have no '_'.
    const std::regex literal(R"re(\b(getStringByKey|text)\(\s*"([A-Za-z0-9_]+)"\s*\))re");
    const std::regex pattern(R"re(\b(getStringByKey|text)\(\s*(?:[A-Za-z_:]*format)\(\s*"([^"]+)")re");
    const std::regex prefix(
        R"re(\b(getStringByKey|text)\(\s*(?:key\(\s*"([A-Za-z0-9_]+)"|"([A-Za-z0-9_]+_)"\s*\+))re");
    std::vector<std::string> problems;
    size_t lookups = 0;
    // `keys` null: the literal key `shown` only.
    auto check = [&](const std::regex* keys, const std::string& shown, int fields, const std::string& where) {
        ++lookups;
        size_t found = 0;
        for (const auto& [id, langs] : texts) {
            if (keys ? !std::regex_match(id, *keys) : id != shown) continue;
            ++found;
            int have = countConversions(langs.count("en") ? langs.at("en") : std::string());
            if (fields >= 0 && have != fields)
                problems.push_back(id + " has " + std::to_string(have) + " fields, " + where + " fills " +
                                   std::to_string(fields));
        }
        if (found == 0) problems.push_back("no key " + shown + " (" + where + ")");
    };
    for (const auto& e : fs::recursive_directory_iterator(std::string(TAVOK_SOURCE_DIR) + "/game")) {
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string src = readFile(e.path());
        std::string where = e.path().filename().string();
        auto callOpen = [&](const std::smatch& m) { return size_t(m.position(0)) + m[1].length(); };
        for (std::sregex_iterator it(src.begin(), src.end(), literal), end; it != end; ++it) {
            std::string k = (*it)[2];
            if ((*it)[1] == "text" && k.find('_') == std::string::npos) continue;
            check(nullptr, k, templateFields(src, size_t(it->position(0)), callOpen(*it)), where);
        }
        for (std::sregex_iterator it(src.begin(), src.end(), pattern), end; it != end; ++it) {
            std::regex keys = keyPatternRegex((*it)[2]);
            check(&keys, (*it)[2], -1, where);
        }
        for (std::sregex_iterator it(src.begin(), src.end(), prefix), end; it != end; ++it) {
            std::string p = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
            std::regex keys(p + "[0-9]+");
            check(&keys, p + "<number>", templateFields(src, size_t(it->position(0)), callOpen(*it)), where);
        }
    }
    std::string all;
    for (const auto& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size()
                                  << " text lookups of game/ do not fit language_.json:" << all;
    EXPECT_GT(lookups, 0u);
}

// Each armature's movements step through frames its own sheet holds; the coin piles have the
// second movement the shift switches to when a pile is collected.
TEST_F(AssetPack, ArmatureMovementsUseFramesOfTheirSheet) {
    const std::regex movement(R"re(<movement name="([^"]+)"[^>]*>([\s\S]*?)</movement>)re");
    const std::regex frame(R"re(<frame sprite="([^"]+)")re");
    std::map<std::string, size_t> movementCounts;
    for (const auto& e : fs::directory_iterator(kPack + "/skeleton")) {
        if (e.path().extension() != ".xml") continue;
        std::string xml = readFile(e.path());
        auto plistPath = e.path();
        plistPath.replace_extension(".plist");
        std::string err;
        auto pl = tk::parsePlist(readFile(plistPath), err);
        ASSERT_TRUE(pl) << plistPath << ": " << err;
        const auto* frames = pl->find("frames");
        ASSERT_TRUE(frames) << plistPath;
        std::set<std::string> held;
        for (const auto& [name, v] : frames->entries()) held.insert(name);
        size_t count = 0;
        for (std::sregex_iterator it(xml.begin(), xml.end(), movement), end; it != end; ++it) {
            ++count;
            std::string body = (*it)[2];
            size_t steps = 0;
            for (std::sregex_iterator f(body.begin(), body.end(), frame); f != end; ++f, ++steps)
                EXPECT_TRUE(held.count((*f)[1])) << e.path().filename() << " movement " << (*it)[1]
                                                 << " names " << (*f)[1] << ", which its sheet lacks";
            EXPECT_GT(steps, 0u) << e.path().filename() << " movement " << (*it)[1] << " has no frames";
        }
        EXPECT_GT(count, 0u) << e.path().filename();
        movementCounts[e.path().stem().string()] = count;
    }
    for (const char* pile : {"jinbi_1", "jinbi_3", "jinbi_5"}) EXPECT_GE(movementCounts[pile], 2u) << pile;
}

// Names glued together in code ("food_" + std::to_string(id) + ".png") escape the literal scan:
// each needs at least one file or frame of the pack with that beginning and ending.
TEST_F(AssetPack, NamesGluedFromPartsHaveAMatchInThePack) {
    std::vector<std::string> names(packFrames().begin(), packFrames().end());
    for (const auto& e : fs::recursive_directory_iterator(kPack))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), kPack).generic_string());
    const std::regex glued(R"re("([A-Za-z0-9_/!]+)"\s*\+[^;,]*?"([A-Za-z0-9_]*\.(png|plist|fnt|mp3))")re");
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(std::string(TAVOK_SOURCE_DIR) + "/game")) {
        auto ext = e.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        std::string src = readFile(e.path());
        for (std::sregex_iterator it(src.begin(), src.end(), glued), end; it != end; ++it) {
            std::string head = (*it)[1], tail = (*it)[2];
            ++checked;
            bool found = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                return n.size() > head.size() + tail.size() && n.compare(0, head.size(), head) == 0 &&
                       n.compare(n.size() - tail.size(), tail.size(), tail) == 0;
            });
            if (!found) missing.push_back(head + "..." + tail + " (" + e.path().filename().string() + ")");
        }
    }
    std::string all;
    for (const auto& m : missing) all += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " glued names have nothing in the pack:" << all;
    EXPECT_GT(checked, 0u);
}

namespace {

// Width and height from a PNG's header; {0, 0} when the file is missing or no PNG.
std::pair<int, int> pngSize(const std::string& name) {
    std::string b = readFile(kPack + "/" + name);
    if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](size_t at) {
        return int((uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
                   (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3])));
    };
    return {be32(16), be32(20)};
}

} // namespace

// Screens lay parts out at fixed design points and derive list rows from frame images; the
// images must be sized so that neighbours do not overlap and rows hold their cells.
TEST_F(AssetPack, ScreenPartsFitTheirLayouts) {
    auto w = [](const char* n) { return pngSize(n).first; };
    auto h = [](const char* n) { return pngSize(n).second; };
    struct Fit {
        const char* what;
        int need, room; // need <= room
    };
    const Fit fits[] = {
        // Food menu: rows of (frame width - 4) x (frame height - 36) / 3, three cells 20 from the edges.
        {"food menu row width for three cells", 3 * w("cp_cell.png") + 40, w("cp_zz.png") - 4},
        {"food menu row height", h("cp_cell.png"), (h("cp_zz.png") - 36) / 3},
        // Encyclopedia: rows of (mask - 4), three boxes from edge to edge.
        {"encyclopedia row width for three boxes", 3 * w("bk_box_yk.png"), w("baike_view_mask.png") - 4},
        {"encyclopedia row height", h("bk_box_yk.png"), (h("baike_view_mask.png") - 4) / 3},
        // End of shift: three buttons 188 points apart.
        {"end-of-shift button width", std::max(w("closing_btn_1.png"), w("closing_btn_2.png")), 188},
        // Shift: seats 0.2115 of the 640 width apart; a guest's feet at 737, its order box's bottom
        // edge at 963 less half the box height.
        {"guest width", w("guest_01_01.png"), 135},
        {"guest height under its order box", 737 + h("guest_01_01.png"), 963 - h("xuyaokuang.png") / 2},
        {"order box width", w("xuyaokuang.png"), 135},
        // Five hearts along the order box, 0.175 of its width apart.
        {"order box heart width", w("gs_rw_x.png"), int(0.175f * float(w("xuyaokuang.png")))},
        // Kitchenware buttons 98 apart across and 83 down; tray slots 68 apart across, 71 down.
        {"kitchenware button width", w("gs_kw_5001.png"), 98},
        {"kitchenware button height", h("gs_kw_5001.png"), 83},
        {"tray slot width", w("bubble.png"), 68},
        {"tray slot height", h("bubble.png"), 71},
    };
    for (const Fit& f : fits) {
        EXPECT_GT(f.need, 0) << f.what << ": an image is missing";
        EXPECT_LE(f.need, f.room) << f.what;
    }
}
