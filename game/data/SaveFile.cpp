#include "data/SaveFile.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errnoText() {
    return std::strerror(errno);
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A rename is only durable once the directory entry itself is on disk.
bool syncDirectory(const std::string& path) {
    int dfd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

// Points lastGood at the inode that path names now, replacing the previous link in one step.
void keepAsLastGood(const std::string& path) {
    std::string last = SaveFile::lastGoodPath(path);
    std::string linkTmp = last + ".tmp";
    ::unlink(linkTmp.c_str()); // our own leftover from an interrupted run, if any
    if (::link(path.c_str(), linkTmp.c_str()) != 0) {
        tk::logError("save: cannot keep the last good copy of " + path + ": " + errnoText());
        return;
    }
    if (::rename(linkTmp.c_str(), last.c_str()) != 0) {
        tk::logError("save: cannot keep the last good copy of " + path + ": " + errnoText());
        ::unlink(linkTmp.c_str());
    }
}

} // namespace

bool SaveFile::replace(const std::string& path, std::string_view bytes, bool durable, bool keepPrevious) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        tk::logError("save: cannot create " + tmp + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok) tk::logError("save: cannot write " + tmp + ": " + errnoText());
    if (ok && durable && ::fsync(fd) != 0) {
        tk::logError("save: cannot sync " + tmp + ": " + errnoText());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        tk::logError("save: cannot close " + tmp + ": " + errnoText());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (keepPrevious && exists(path)) keepAsLastGood(path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        tk::logError("save: cannot replace " + path + ": " + errnoText());
        ::unlink(tmp.c_str());
        return false;
    }
    if (durable && !syncDirectory(path)) {
        // The new file is in place; only its directory entry may not have reached the disk yet.
        tk::logError("save: cannot sync the directory of " + path + ": " + errnoText());
    }
    return true;
}

std::optional<std::string> SaveFile::moveAside(const std::string& path, const std::string& stamp) {
    std::string base = path + ".corrupt." + stamp;
    std::string target = base;
    for (int n = 1; exists(target); ++n) target = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        tk::logError("save: cannot move the damaged " + path + " aside: " + errnoText());
        return std::nullopt;
    }
    syncDirectory(path);
    return target;
}

bool SaveFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<std::string> SaveFile::read(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}
