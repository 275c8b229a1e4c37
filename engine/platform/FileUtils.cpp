/*
 * Finds files by trying the search folders in order, reads them whole, and replaces files through
 * a temporary copy. Both readers go through fullPathForFilename and then readWhole, so a missing
 * file gives no value while an empty one gives an empty buffer. writeStringToFile takes its path
 * as given, without the search folders. Set the folders before other threads start looking files
 * up: the lookup counter is atomic, the folder list is not.
 */
#include "engine/platform/FileUtils.h"
#include "engine/base/Log.h"
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tk {

namespace {
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Search folders are kept absolute: a found path goes back through the loaders, which would otherwise
// look a relative one up again below each folder.
std::string searchDir(std::string dir) {
    // An empty entry stays empty instead of becoming the working directory's absolute path; joined
    // with a name it gives the bare name.
    if (dir.empty()) return dir;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(dir, ec);
    // Resolves "." and ".." in the text alone, without following symbolic links. If no absolute
    // path can be had, the folder is kept as given.
    if (!ec) dir = abs.lexically_normal().string();
    return withSlash(dir);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string errnoText() {
    return std::strerror(errno);
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            // A signal came before any byte was written, so the same write is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take fewer bytes than asked; the loop goes on from the first unwritten one.
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool syncDirectory(const std::string& dir) {
    // An empty name stands for the working directory, which is what a bare file name has as its
    // parent.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils files;
    return files;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (auto& p : paths) searchPaths_.push_back(searchDir(p));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = searchDir(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), p);
    else
        searchPaths_.push_back(p);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    lookups_.fetch_add(1, std::memory_order_relaxed);
    if (name.empty()) return {};
    // Returned without a look at the disk, so a result here does not prove that the file exists.
    if (name.front() == '/') return name;
    for (auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isRegularFile(p)) return p;
    }
    if (searchPaths_.empty() && isRegularFile(name)) return name;
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    // The second check matters for absolute names, which the lookup passes through unchecked.
    return !p.empty() && isRegularFile(p);
}

namespace {
// The whole file in a buffer sized from the file itself: one grown while reading keeps up to half again
// unused, which a file kept for the run (a font, a sheet's file) carries to the end.
template <class Buffer> std::optional<Buffer> readWhole(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || fs::is_directory(status)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Buffer data;
    // Anything but a regular file counts as size 0, which skips the sized read and leaves all the
    // work to the iterator read below.
    const uintmax_t size = fs::is_regular_file(status) ? fs::file_size(path, ec) : 0;
    if (!ec && size > 0 && size < uintmax_t(std::numeric_limits<std::streamsize>::max())) {
        data.resize(size_t(size));
        in.read(reinterpret_cast<char*>(data.data()), std::streamsize(size));
        // Cuts the buffer to what really arrived, in case the file shrank after its size was
        // taken. Such a short read also puts the stream in a failed state, so the tail read below
        // is skipped.
        data.resize(size_t(in.gcount()));
    }
    if (in) // whatever the size did not tell (a file that grew since, or a system file of no size)
        data.insert(data.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end of the file sets other flags; bad means a real read error, and then the
    // partial data is thrown away.
    if (in.bad()) return std::nullopt;
    return data;
}
} // namespace

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (p.empty()) return std::nullopt;
    return readWhole<std::vector<uint8_t>>(p);
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::string p = fullPathForFilename(name);
    if (p.empty()) return std::nullopt;
    return readWhole<std::string>(p);
}

void FileUtils::setWritablePath(const std::string& dir) {
    // The path is set even when creating the directory fails below; that failure is only logged.
    writable_ = withSlash(dir.empty() ? "./" : dir);
    std::error_code ec;
    fs::create_directories(writable_, ec);
    if (ec) logError("cannot create the writable directory " + writable_ + ": " + ec.message());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (fullPath.empty()) {
        logError("writeStringToFile: empty path");
        return false;
    }
    fs::path target(fullPath);
    std::string dir = target.parent_path().string();
    if (!dir.empty()) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) {
            logError("cannot create " + dir + ": " + ec.message());
            return false;
        }
    }
    // The old file stays whole until the new one is complete on disk.
    std::string tmp = fullPath + ".tmp";
    // The temporary file sits beside its target, so the rename stays within one directory.
    // Leftovers of an earlier attempt are truncated.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("cannot write " + tmp + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, data.data(), data.size());
    if (!ok) logError("cannot write " + tmp + ": " + errnoText());
    // The contents must be on disk before the rename, or a crash could leave the new name on
    // incomplete data.
    if (ok && ::fsync(fd) != 0) {
        logError("cannot flush " + tmp + ": " + errnoText());
        ok = false;
    }
    // The descriptor is closed even after a failed write, but a close error is reported only when
    // nothing failed earlier.
    if (::close(fd) != 0 && ok) {
        logError("cannot close " + tmp + ": " + errnoText());
        ok = false;
    }
    // Rename replaces an existing target in one step, so a reader sees either the old file or the
    // new one.
    if (ok && ::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        logError("cannot replace " + fullPath + ": " + errnoText());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with the directory.
    if (!syncDirectory(dir)) logError("cannot flush the directory of " + fullPath + ": " + errnoText());
    // Still a success when only the directory flush failed, since the new file is already in
    // place.
    return true;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        logError("cannot rename " + from + " to " + to + ": " + errnoText());
        return false;
    }
    return true;
}

} // namespace tk
