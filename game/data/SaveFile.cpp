#include "data/SaveFile.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

SaveFile::FaultHook gFault;

// Runs the fault seam for one operation: true when it says the operation fails (errno is set).
bool faulted(SaveFile::Op op, const std::string& path) {
    if (!gFault) return false;
    int e = gFault(op, path);
    if (e == 0) return false;
    errno = e;
    return true;
}

std::string errnoText() {
    return std::strerror(errno);
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole text from offset 0; a reused file is cut to its length.
bool writeAll(int fd, std::string_view bytes, const std::string& path, bool reused) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    off_t at = 0;
    while (left > 0) {
        if (faulted(SaveFile::Op::Write, path)) return false;
        ssize_t n = ::pwrite(fd, p, left, at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        at += n;
        left -= static_cast<size_t>(n);
    }
    if (!reused) return true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    if (st.st_size == at) return true;
    if (faulted(SaveFile::Op::Write, path)) return false;
    return ::ftruncate(fd, at) == 0;
}

// A rename is only durable once the directory entry itself is on disk.
bool syncDirectory(const std::string& path) {
    std::string dir = directoryOf(path);
    if (faulted(SaveFile::Op::SyncDir, dir)) return false;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return false;
    bool ok = ::fsync(dfd) == 0;
    ::close(dfd);
    return ok;
}

bool linkFile(const std::string& from, const std::string& to) {
    if (faulted(SaveFile::Op::Link, to)) return false;
    return ::link(from.c_str(), to.c_str()) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    if (faulted(SaveFile::Op::Rename, to)) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

void unlinkFile(const std::string& path) {
    if (faulted(SaveFile::Op::Unlink, path)) return;
    ::unlink(path.c_str());
}

// link(2) onto a name that may be left over from an interrupted run (ours: nobody else uses it).
bool linkOver(const std::string& from, const std::string& to) {
    if (linkFile(from, to)) return true;
    if (errno != EEXIST) return false;
    unlinkFile(to);
    return linkFile(from, to);
}

// Opens a new temp file; a leftover of that name is removed first rather than truncated, since it may
// share its inode with the last good copy.
int createTemp(const std::string& tmp) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (faulted(SaveFile::Op::CreateTemp, tmp)) return -1;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
        unlinkFile(tmp);
    }
    return -1;
}

// Points the last good copy at the inode that path names now, in one step. The copy it replaces is
// kept under the temp file's name first, so that nothing is freed here; its inode is then written
// over as the next save (a new inode per commit, and one freed per commit, cost more than the data
// itself on ext4). Returns the temp file opened for writing when that worked, or -1 (a new one is
// needed; nothing is lost either way).
int keepAsLastGood(const std::string& path, const std::string& tmp) {
    const std::string last = SaveFile::lastGoodPath(path);
    const std::string linkTmp = last + ".tmp";
    bool spare = linkOver(last, tmp);
    auto dropSpare = [&] {
        if (spare) unlinkFile(tmp);
        return -1;
    };
    if (!linkOver(path, linkTmp)) {
        if (errno != ENOENT)
            tk::logError("save: cannot keep the last good copy of " + path + ": " + errnoText());
        return dropSpare();
    }
    if (!renameFile(linkTmp, last)) {
        tk::logError("save: cannot keep the last good copy of " + path + ": " + errnoText());
        unlinkFile(linkTmp);
        return dropSpare();
    }
    if (!spare) return -1;
    int fd = faulted(SaveFile::Op::CreateTemp, tmp) ? -1 : ::open(tmp.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return dropSpare();
    // Written over only when no other name shares it (the save and its copy above all).
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink != 1) {
        ::close(fd);
        return dropSpare();
    }
    return fd;
}

struct Aside {
    std::string name;
    struct timespec changed;
};

// The copies already set aside for path (names starting with its ".corrupt." prefix), oldest first.
std::vector<Aside> asideCopies(const std::string& path) {
    std::vector<Aside> out;
    std::string dir = directoryOf(path);
    std::string prefix = fileNameOf(path) + ".corrupt.";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) != 0) continue;
        std::string full = dir + "/" + n;
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) continue;
        out.push_back({full, st.st_ctim});
    }
    ::closedir(d);
    std::sort(out.begin(), out.end(), [](const Aside& a, const Aside& b) {
        if (a.changed.tv_sec != b.changed.tv_sec) return a.changed.tv_sec < b.changed.tv_sec;
        if (a.changed.tv_nsec != b.changed.tv_nsec) return a.changed.tv_nsec < b.changed.tv_nsec;
        return a.name < b.name;
    });
    return out;
}

} // namespace

const char* SaveFile::opName(Op op) {
    switch (op) {
    case Op::CreateTemp:
        return "create";
    case Op::Write:
        return "write";
    case Op::Sync:
        return "fsync";
    case Op::Close:
        return "close";
    case Op::Link:
        return "link";
    case Op::Rename:
        return "rename";
    case Op::SyncDir:
        return "fsync-dir";
    case Op::Unlink:
        return "unlink";
    case Op::OpenRead:
        return "open";
    case Op::Read:
        return "read";
    }
    return "?";
}

void SaveFile::setFaultHook(FaultHook hook) {
    gFault = std::move(hook);
}

bool SaveFile::replace(const std::string& path, std::string_view bytes, bool durable, bool keepPrevious) {
    std::string tmp = path + ".tmp";
    int fd = keepPrevious ? keepAsLastGood(path, tmp) : -1;
    const bool reused = fd >= 0;
    if (!reused) fd = createTemp(tmp);
    if (fd < 0) {
        tk::logError("save: cannot create " + tmp + ": " + errnoText());
        return false;
    }
    bool ok = writeAll(fd, bytes, tmp, reused);
    if (!ok) tk::logError("save: cannot write " + tmp + ": " + errnoText());
    if (ok && durable && (faulted(Op::Sync, tmp) || ::fsync(fd) != 0)) {
        tk::logError("save: cannot sync " + tmp + ": " + errnoText());
        ok = false;
    }
    bool closeFault = faulted(Op::Close, tmp);
    if ((::close(fd) != 0 || closeFault) && ok) {
        tk::logError("save: cannot close " + tmp + ": " + errnoText());
        ok = false;
    }
    if (!ok) {
        unlinkFile(tmp);
        return false;
    }
    if (!renameFile(tmp, path)) {
        tk::logError("save: cannot replace " + path + ": " + errnoText());
        unlinkFile(tmp);
        return false;
    }
    if (durable && !syncDirectory(path)) {
        // The new file is in place; only its directory entry may not have reached the disk yet.
        tk::logError("save: cannot sync the directory of " + path + ": " + errnoText());
    }
    return true;
}

std::optional<std::string> SaveFile::moveAside(const std::string& path, const std::string& stamp) {
    std::vector<Aside> kept = asideCopies(path);
    std::string base = path + ".corrupt." + stamp;
    auto taken = [&](const std::string& name) {
        return std::any_of(kept.begin(), kept.end(), [&](const Aside& a) { return a.name == name; });
    };
    std::string target = base;
    for (int n = 1; taken(target); ++n) target = base + "-" + std::to_string(n);
    if (!renameFile(path, target)) {
        tk::logError("save: cannot move the damaged " + path + " aside: " + errnoText());
        return std::nullopt;
    }
    // Only the newest copies are worth keeping: a save that keeps failing must not fill the disk.
    for (size_t i = 0; i + kKeptCorrupt <= kept.size(); ++i) {
        tk::logInfo("save: dropping the old damaged copy " + kept[i].name);
        unlinkFile(kept[i].name);
    }
    syncDirectory(path);
    return target;
}

bool SaveFile::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<SaveFile::Identity> SaveFile::identity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Identity{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                    static_cast<unsigned long long>(st.st_size),
                    static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
}

std::optional<std::string> SaveFile::read(const std::string& path, int* error) {
    auto fail = [&] {
        if (error) *error = errno;
        return std::nullopt;
    };
    int fd = faulted(Op::OpenRead, path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail();
    std::string out;
    char buf[8192];
    for (;;) {
        ssize_t n = faulted(Op::Read, path) ? -1 : ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            errno = e;
            return fail();
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    if (error) *error = 0;
    return out;
}
