/*
 * Puts the data into a temporary file next to the target and renames it into place only once it is
 * complete. A failed write therefore leaves an existing target as it was.
 */
#include "OutputFile.h"
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

bool writeOutputFile(const std::string& path, const std::string& data, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) {
        fs::create_directories(p.parent_path(), ec);
        if (ec) {
            error = "cannot create folder " + p.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            return false;
        }
        f.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Flushing here brings a late error, such as a full disk, to the check below; the
        // destructor would drop it.
        f.flush();
        if (!f) {
            error = "cannot write " + path + ": " + std::strerror(errno);
            f.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        // The message is built first because the removal overwrites ec.
        error = "cannot write " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}
