// Runs the asset generator on small parts of the pack and on broken input.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kGen = std::string(TAVOK_BINARY_DIR) + "/assetgen";

// Reads in binary so the bytes compare exactly. A file that can't be opened gives an empty string,
// not an error.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// `status` is the raw value from pclose, not a plain exit code, so the tests only compare it with
// 0.
struct GenRun {
    int status;
    std::string output;
};

// The arguments go through the shell as they are, so callers must quote paths themselves. Folding
// stderr into stdout lets `output` hold the error messages the tests search for.
GenRun runGen(const std::string& args) {
    std::string cmd = "\"" + kGen + "\" " + args + " 2>&1";
    GenRun r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // Reading to end of file before pclose matters: a child with more output than the pipe holds
    // would block while its parent waited for it.
    r.status = pclose(p);
    return r;
}

// Keys are paths relative to `root`, so trees from two output folders can be compared name by
// name, whatever order the directory walk takes.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readFile(e.path());
    return out;
}

class AssetGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGen)) << "build the assetgen target first";
        // Process id plus test name keeps test processes running side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("tavok_assetgen_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

} // namespace

// Same input, same bytes: one subset per kind of output (sheet images, text images in four
// languages, a font, a sound, an effect and an armature).
TEST_F(AssetGenerator, TwoRunsGiveIdenticalBytes) {
    for (const char* only :
         {"guest_02_", "hint_bt_3", "bmFont/gs_num1", "sound_syj", "particle_cash", "jinbi_3"}) {
        SCOPED_TRACE(only);
        GenRun a =
            runGen("--threads 2 --only " + std::string(only) + " --out \"" + (dir_ / "a").string() + "\"");
        // One thread here against two above, so the comparison also covers output that depends on
        // thread count.
        GenRun b =
            runGen("--threads 1 --only " + std::string(only) + " --out \"" + (dir_ / "b").string() + "\"");
        ASSERT_EQ(a.status, 0) << a.output;
        ASSERT_EQ(b.status, 0) << b.output;
        auto ta = tree(dir_ / "a"), tb = tree(dir_ / "b");
        // A filter that matched nothing would give two empty trees, which would otherwise count as
        // equal.
        EXPECT_FALSE(ta.empty());
        // Equal sizes plus every name of `ta` being found in `tb` means both runs wrote the same
        // set of files.
        ASSERT_EQ(ta.size(), tb.size());
        for (const auto& [name, bytes] : ta) {
            ASSERT_TRUE(tb.count(name)) << name;
            EXPECT_TRUE(bytes == tb[name]) << name << " differs between runs";
        }
        // Both folders are emptied so that the next filter's trees hold only its own files.
        fs::remove_all(dir_ / "a");
        fs::remove_all(dir_ / "b");
    }
}

// Broken authored files stop the build with a message naming the fault, and write nothing.
TEST_F(AssetGenerator, BadSourcesAreRefusedWithAClearMessage) {
    const std::string src = std::string(TAVOK_SOURCE_DIR) + "/assets";
    struct Case {
        const char* what;
        std::string manifest, language, expect;
    };
    std::string goodManifest = "sheet 0 pvr/welcome\nname_logo_%d.png 100x40 text @lang\n";
    std::string goodLanguage = readFile(src + "/language_.json");
    const Case cases[] = {
        {"bad size", "files\nx.png 10by10 icon\n", goodLanguage, "manifest line 2: bad size"},
        {"range count", "files\nfood_%d_%d.png 10x10 food @101-102\n", goodLanguage,
         "has 2 numbers but the ranges fill 1"},
        {"duplicate", "files\na.png 10x10 icon\na.png 10x10 icon\n", goodLanguage, "a.png listed twice"},
        {"bad range", "files\nfood_%d.png 10x10 food @9-1\n", goodLanguage, "bad range @9-1"},
        {"unparsable json", goodManifest, "[{\"id\": \"x\", ", "language file:"},
        {"words missing", goodManifest, "[]",
         "name_logo_0.png: language_.json has no \"en\" text under tx_name_logo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path s = dir_ / "src", out = dir_ / "out";
        fs::create_directories(s);
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the generator reads it.
        std::ofstream(s / "manifest.txt") << c.manifest;
        std::ofstream(s / "language_.json") << c.language;
        GenRun r = runGen("--source \"" + s.string() + "\" --out \"" + out.string() + "\"");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
        // The language file serves as the sign that output was written.
        EXPECT_FALSE(fs::exists(out / "language_.json"));
        fs::remove_all(s);
        fs::remove_all(out);
    }
}

// A studio's image placed in assets/art/ replaces the drawn one, frame and file alike.
TEST_F(AssetGenerator, ArtFolderReplacesADrawnImage) {
    fs::path s = dir_ / "src";
    fs::create_directories(s / "art");
    const std::string src = std::string(TAVOK_SOURCE_DIR) + "/assets";
    std::ofstream(s / "manifest.txt") << "sheet 19 pvr/public_food\nfood_%d.png 72x72 food @101-102\n";
    fs::copy_file(src + "/language_.json", s / "language_.json");
    // Make the replacement from the generator's own output of another image, so it is a real PNG.
    GenRun first =
        runGen("--source \"" + s.string() + "\" --out \"" + (dir_ / "a").string() + "\" --only food_");
    ASSERT_EQ(first.status, 0) << first.output;
    // Food 102's picture is saved under food 101's name, so a replaced 101 can be recognised by
    // its bytes.
    fs::copy_file(dir_ / "a" / "food_102.png", s / "art" / "food_101.png");
    GenRun second =
        runGen("--source \"" + s.string() + "\" --out \"" + (dir_ / "b").string() + "\" --only food_");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(readFile(dir_ / "b" / "food_101.png"), readFile(dir_ / "a" / "food_102.png"));
    // Guards the check above: if both foods were drawn alike, it would pass without any
    // replacement.
    EXPECT_NE(readFile(dir_ / "b" / "food_101.png"), readFile(dir_ / "a" / "food_101.png"));
}
