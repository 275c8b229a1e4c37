#pragma once
#include "engine/render/Texture2D.h"
#include "engine/render/formats/CczStream.h"
#include <memory>
#include <string>
#include <vector>

namespace tk {

// The rows of an RGBA8888 PVR page in a CCZ archive, inflated as they are read and premultiplied when
// the file stores straight alpha: an upload takes a 2048x2048 sheet in strips instead of 16 MB at once.
class PvrPageRows : public Texture2D::Rows {
public:
    // Null with the reason when the archive, its header or the page's do not read, when the page is not
    // RGBA8888 or not width x height. The file's bytes must outlive the rows.
    static std::unique_ptr<PvrPageRows> open(const std::vector<uint8_t>& file, int width, int height,
                                             std::string& errorOut);
    // The same, holding the file's bytes for as long as the rows are read.
    static std::unique_ptr<PvrPageRows> open(std::shared_ptr<const std::vector<uint8_t>> file, int width,
                                             int height, std::string& errorOut);
    bool read(uint8_t* out, int count, std::string& errorOut) override;
    bool finish(std::string& errorOut) override;

private:
    PvrPageRows() = default;
    std::shared_ptr<const std::vector<uint8_t>> file_; // null when the caller keeps the bytes
    std::unique_ptr<CczStream> stream_;
    size_t pitch_ = 0;
    bool premultiply_ = false;
};

} // namespace tk
