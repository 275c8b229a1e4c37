#pragma once
#include <optional>
#include <string>
#include <string_view>

// File operations of the save store that must survive a crash at any moment: a replace that leaves
// either the old or the new bytes on disk, a last-good copy beside the save, and moving a damaged
// file aside without ever deleting it.
class SaveFile {
public:
    // Writes bytes to a temporary file in the same directory and renames it over path. With durable,
    // the data and then the directory are synced. With keepPrevious, the file being replaced is kept
    // as lastGoodPath(path) (a hard link, so no second copy is written). On failure path is untouched.
    static bool replace(const std::string& path, std::string_view bytes, bool durable, bool keepPrevious);
    static std::string lastGoodPath(const std::string& path) { return path + ".last-good"; }
    // Renames path to path + ".corrupt." + stamp (a number is added when that name is taken);
    // the new name, or nothing when the rename failed.
    static std::optional<std::string> moveAside(const std::string& path, const std::string& stamp);
    static bool exists(const std::string& path);
    // Whole file, or nothing when it cannot be opened or read.
    static std::optional<std::string> read(const std::string& path);
};
