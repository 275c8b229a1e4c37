/*
 * Gives the process one temporary folder, named after its process id, made at the first dir() call
 * and emptied before each write.
 */
#include "FuzzScratch.h"
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Removes the folder when the process ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        fs::path p = fs::temp_directory_path() / ("tavok-fuzz-" + std::to_string(getpid()));
        fs::create_directories(p);
        path = p.string() + "/";
    }
    ~ScratchFolder() {
        // With an error code a failed removal is ignored; an exception leaving a destructor would
        // end the process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

const std::string& FuzzScratch::dir() {
    static const ScratchFolder folder;
    return folder.path;
}

void FuzzScratch::writeOnly(const std::string& name, const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir(), ec)) fs::remove_all(e.path(), ec);
    std::ofstream(dir() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
