#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tk {

// A font file's bytes, shared by the faces of every size opened from it. The file is mapped read-only,
// so only the pages its faces read (their tables, the glyphs drawn) take memory rather than the whole
// file (the CJK face is 5 MB, of which a Latin game reads little); one that cannot be mapped is read.
// Files are replaced by writing a new one and renaming it, never rewritten in place, so a mapping stays
// whole for as long as it is open.
class FontFile {
public:
    // Null when the file cannot be read or is empty. path goes through FileUtils.
    static std::shared_ptr<const FontFile> open(const std::string& path);
    // The same bytes held in memory (tests, generated fonts).
    static std::shared_ptr<const FontFile> fromBytes(std::vector<uint8_t> bytes);
    ~FontFile();
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool mapped() const { return mapped_; }

private:
    FontFile() = default;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> bytes_; // when not mapped
};

} // namespace tk
