#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// File operations of the save store that must survive a crash at any moment: a replace that leaves
// either the old or the new bytes on disk, a last-good copy beside the save, and moving a damaged
// file aside without ever deleting it (only copies beyond the newest few are dropped).
class SaveFile {
public:
    // Every operation that touches the disk, as the fault seam sees it.
    enum class Op { CreateTemp, Write, Sync, Close, Link, Rename, SyncDir, Unlink, OpenRead, Read };
    static const char* opName(Op op);
    // Called before each operation with the path it concerns; a non-zero result fails the operation
    // with that errno instead of running it. Crash drills and fault tests install one; null = none.
    using FaultHook = std::function<int(Op, const std::string& path)>;
    static void setFaultHook(FaultHook hook);

    // Writes bytes to a temporary file in the same directory and renames it over path. With durable,
    // the data and then the directory are synced. With keepPrevious, the file being replaced is kept
    // as lastGoodPath(path) (a hard link, so no second copy is written) and the copy it supersedes
    // becomes the temporary file, written over in place. On failure path is untouched.
    [[nodiscard]] static bool replace(const std::string& path, std::string_view bytes, bool durable,
                                      bool keepPrevious);
    static std::string lastGoodPath(const std::string& path) { return path + ".last-good"; }
    // Renames path to path + ".corrupt." + stamp (a number is added when that name is taken), keeping
    // only the newest kKeptCorrupt such copies of path; the new name, or nothing when the rename failed.
    static std::optional<std::string> moveAside(const std::string& path, const std::string& stamp);
    static constexpr int kKeptCorrupt = 3;
    static bool exists(const std::string& path);
    // What names a file on disk at one moment: a file replaced or rewritten by anyone has another.
    struct Identity {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modifiedNs = 0;
        bool operator==(const Identity&) const = default;
    };
    static std::optional<Identity> identity(const std::string& path);
    // Whole file, or nothing when it cannot be opened or read; error then holds the errno
    // (ENOENT when there is no file).
    static std::optional<std::string> read(const std::string& path, int* error = nullptr);
};
