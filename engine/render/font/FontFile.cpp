/*
 * Gives read access to a font file's bytes, from a mapping where that works and from an owned
 * buffer otherwise. data_ points into one or the other, and mapped_ tells the destructor whether
 * there is a mapping to undo.
 */
#include "engine/render/font/FontFile.h"
#include "engine/platform/FileUtils.h"
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tk {

std::shared_ptr<const FontFile> FontFile::open(const std::string& path) {
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        void* map = MAP_FAILED;
        // mmap refuses a length of zero, so an empty file leaves map at MAP_FAILED, goes on to the
        // plain read and ends as null.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
            map = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd); // the mapping keeps the file
        if (map != MAP_FAILED) {
            std::shared_ptr<FontFile> f(new FontFile());
            f->data_ = static_cast<const uint8_t*>(map);
            f->size_ = size_t(st.st_size);
            f->mapped_ = true;
            return f;
        }
    }
    auto bytes = FileUtils::getInstance().getDataFromFile(full);
    return bytes ? fromBytes(std::move(*bytes)) : nullptr;
}

std::shared_ptr<const FontFile> FontFile::fromBytes(std::vector<uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<FontFile> f(new FontFile());
    f->bytes_ = std::move(bytes);
    // Taken after the move, so it points into the buffer this object owns.
    f->data_ = f->bytes_.data();
    f->size_ = f->bytes_.size();
    return f;
}

FontFile::~FontFile() {
    if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

} // namespace tk
