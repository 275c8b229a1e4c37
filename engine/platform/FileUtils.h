#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// Read-only assets through search paths; one writable directory for the save file.
class FileUtils {
public:
    static FileUtils& getInstance();
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Absolute paths are returned as they are; otherwise the first search path holding the file; empty if
    // none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;
    void setWritablePath(const std::string& dir);             // created when missing
    std::string getWritablePath() const { return writable_; } // ends with '/'
    // Writes through a temporary file and a rename, so a crash never leaves half a file.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool renameFile(const std::string& from, const std::string& to) const;
    // Names looked up on disk so far: every read, existence check and path search counts one. Tests show
    // with it that a path does no file I/O.
    uint64_t lookups() const { return lookups_.load(std::memory_order_relaxed); }

private:
    std::vector<std::string> searchPaths_;
    std::string writable_ = "./";
    mutable std::atomic<uint64_t> lookups_{0}; // loaders on other threads look up files too
};

} // namespace tk
