/*
 * Exercises file lookup, whole-file reading, atomic writing and renaming on real files. The
 * fixture gives each test an empty folder below the build directory, where put() and read() work
 * through the standard library, so the results of FileUtils are checked by independent means.
 * FileUtils itself is one shared instance: the fixture saves and restores its search paths, and a
 * test that changes other process-wide state has to put that back itself.
 */
#include "engine/platform/FileUtils.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tk;
namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name make the folder unique, so tests running in parallel do not
        // delete each other's files.
        root = fs::path(TAVOK_BINARY_DIR) / "test_tmp" /
               ("files_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        saved = files.getSearchPaths();
    }
    void TearDown() override {
        files.setSearchPaths(saved);
        fs::remove_all(root);
    }
    void put(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the code under test opens it.
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string read(const fs::path& p) {
        // A file that cannot be opened reads as an empty string, without an error.
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    FileUtils& files = FileUtils::getInstance();
    fs::path root;
    std::vector<std::string> saved;
};

} // namespace

TEST_F(FileUtilsTest, SearchPathsResolveInOrder) {
    put(root / "a/one.txt", "a1");
    put(root / "b/one.txt", "b1");
    put(root / "b/sub/two.txt", "b2");
    // one.txt is in both folders, so the result tells which was asked first; sub/two.txt is only
    // in b and needs the search to go on.
    files.setSearchPaths({(root / "a").string(), (root / "b").string()});
    EXPECT_EQ(files.fullPathForFilename("one.txt"), (root / "a/one.txt").string());
    EXPECT_EQ(files.fullPathForFilename("sub/two.txt"), (root / "b/sub/two.txt").string());
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files.fullPathForFilename("sub"), "") << "a directory is not a file";
    EXPECT_EQ(files.fullPathForFilename(""), "");
    // true puts the folder in front: b now wins over a, although it was already in the list.
    files.addSearchPath((root / "b").string(), true);
    EXPECT_EQ(files.fullPathForFilename("one.txt"), (root / "b/one.txt").string());
    // An absolute path to an existing file comes back unchanged.
    std::string abs = (root / "a/one.txt").string();
    EXPECT_EQ(files.fullPathForFilename(abs), abs);
    EXPECT_TRUE(files.isFileExist("one.txt"));
    EXPECT_FALSE(files.isFileExist("missing.txt"));
    EXPECT_FALSE(files.isFileExist((root / "nothing").string()));
}

// A folder given relative to the working directory: the found path reads back through the loaders,
// which look it up again.
TEST_F(FileUtilsTest, RelativeSearchFolderFindsAndReadsBack) {
    put(root / "rel/pic.png", "png");
    std::error_code ec;
    fs::path was = fs::current_path();
    fs::current_path(root);
    files.setSearchPaths({"rel"});
    std::string found = files.fullPathForFilename("pic.png");
    auto data = files.getDataFromFile(found);
    // Restored before any check, since a failed ASSERT leaves the test at once and the working
    // directory belongs to the whole process.
    fs::current_path(was, ec);
    EXPECT_EQ(found, (root / "rel/pic.png").lexically_normal().string());
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "png");
}

TEST_F(FileUtilsTest, ReadsWholeFilesIncludingBinary) {
    // The length is given because the text holds zero bytes; without it the string would end
    // before its first byte.
    std::string bin("\x00\x01\xff\r\n\x00z", 7);
    put(root / "bin.dat", bin);
    files.setSearchPaths({root.string()});
    auto data = files.getDataFromFile("bin.dat");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), bin);
    EXPECT_EQ(files.getStringFromFile("bin.dat"), bin);
    // A missing file gives a result that tests false, not an empty buffer.
    EXPECT_FALSE(files.getDataFromFile("nope.dat"));
    EXPECT_FALSE(files.getStringFromFile("nope.dat"));
}

// Kept files (fonts, sheets' files) are held for the whole run: the buffer is the file's size, not a
// grown one with up to half again unused. A file whose size the system does not give still reads whole.
TEST_F(FileUtilsTest, ReadsIntoBuffersOfTheFilesSize) {
    std::string big(300 * 1024 + 7, '\0');
    // i * 31 alone repeats every 256 bytes; i / 251 shifts the pattern along, so a block read
    // twice or out of place shows. Byte 0 is 0 and byte 256 is 1.
    for (size_t i = 0; i < big.size(); ++i) big[i] = char(i * 31 + i / 251);
    put(root / "big.dat", big);
    files.setSearchPaths({root.string()});
    auto data = files.getDataFromFile("big.dat");
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), big);
    EXPECT_EQ(data->capacity(), big.size());
    auto text = files.getStringFromFile("big.dat");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, big);
    // A string may round its capacity up, hence the 64 bytes of room; a buffer grown by half again
    // would be far beyond it.
    EXPECT_LT(text->capacity(), big.size() + 64);

    auto status = files.getStringFromFile("/proc/self/status"); // reported as 0 bytes long
    ASSERT_TRUE(status);
    // rfind with position 0 can match only at the start, so this means "begins with". VmRSS stands
    // further down and shows that reading went on past the first lines.
    EXPECT_EQ(status->rfind("Name:", 0), 0u) << *status;
    EXPECT_NE(status->find("VmRSS:"), std::string::npos);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    fs::path target = root / "save/Tavok_config.xml";
    ASSERT_TRUE(files.writeStringToFile("first version", target.string())) << "missing directory is created";
    EXPECT_EQ(read(target), "first version");
    ASSERT_TRUE(files.writeStringToFile("v2", target.string()));
    EXPECT_EQ(read(target), "v2") << "shorter content leaves no tail of the old one";
    ASSERT_TRUE(files.writeStringToFile("", target.string()));
    EXPECT_EQ(read(target), "");
    for (auto& e : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(e.path().filename(), "Tavok_config.xml") << "no temporary left behind";
}

TEST_F(FileUtilsTest, FailedWriteKeepsTheOldFile) {
    fs::path target = root / "keep.xml";
    put(target, "precious");
    // The target's name is taken by a directory holding a file: the rename cannot replace it.
    fs::path blocked = root / "blocked";
    put(blocked / "inside", "x");
    struct Case {
        const char* name;
        fs::path path;
    };
    // Each path fails for a different reason: a directory in the way, a parent that cannot be a
    // directory because keep.xml is a file, and no name at all. The second also puts the old
    // content of keep.xml at risk, which is checked after the loop.
    const Case cases[] = {
        {"target is a non-empty directory", blocked},
        {"parent is a regular file", target / "child.xml"},
        {"empty path", fs::path()},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.writeStringToFile("new", c.path.string())) << c.name;
        EXPECT_FALSE(testing::internal::GetCapturedStderr().empty()) << c.name << ": the failure is logged";
    }
    EXPECT_EQ(read(target), "precious");
    EXPECT_EQ(read(blocked / "inside"), "x");
    EXPECT_FALSE(fs::exists(root / "blocked.tmp"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    // The fixture does not restore the writable path, so the test does; otherwise it would go on
    // naming a folder that TearDown deletes.
    std::string before = files.getWritablePath();
    fs::path dir = root / "data/tavok";
    files.setWritablePath(dir.string());
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(files.getWritablePath(), dir.string() + "/");
    files.setWritablePath(before);
}

TEST_F(FileUtilsTest, RenameReportsFailure) {
    put(root / "from", "1");
    EXPECT_TRUE(files.renameFile((root / "from").string(), (root / "to").string()));
    EXPECT_EQ(read(root / "to"), "1");
    testing::internal::CaptureStderr();
    // The first rename moved the source away, so this one has nothing to rename.
    EXPECT_FALSE(files.renameFile((root / "from").string(), (root / "to2").string()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot rename"), std::string::npos);
}
