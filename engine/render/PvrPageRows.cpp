/*
 * Streams the pixel rows of a compressed page. Opening reads the header, checks it against the
 * expected format and size, and skips to the first pixel, so the stream stands at row 0 before the
 * first read. Each read then continues where the last one stopped, and finish hands over to the
 * stream's own closing step.
 */
#include "engine/render/PvrPageRows.h"
#include "engine/render/formats/PvrImage.h"
#include <algorithm>

namespace tk {

std::unique_ptr<PvrPageRows> PvrPageRows::open(const std::vector<uint8_t>& file, int width, int height,
                                               std::string& errorOut) {
    auto stream = CczStream::open(file, errorOut);
    if (!stream) return nullptr;
    uint8_t head[kPvrHeaderBytes];
    // An archive shorter than a full header is read only as far as it goes, and readPvrHeader
    // judges what came.
    const size_t headSize = std::min<size_t>(sizeof head, stream->length());
    if (!stream->read(head, headSize, errorOut)) return nullptr;
    auto info = readPvrHeader(head, headSize, stream->length(), errorOut);
    if (!info) return nullptr;
    if (info->format != PvrPixelFormat::Rgba8888 || info->width != width || info->height != height) {
        errorOut = "decoded image size differs from its header";
        if (info->format != PvrPixelFormat::Rgba8888) errorOut = "not an RGBA8888 page";
        return nullptr;
    }
    // the pixels follow the header and its metadata
    if (!stream->read(nullptr, info->pixelOffset - headSize, errorOut)) return nullptr;
    std::unique_ptr<PvrPageRows> rows(new PvrPageRows());
    rows->stream_ = std::move(stream);
    rows->pitch_ = size_t(width) * 4;
    rows->premultiply_ = !info->premultiplied;
    return rows;
}

std::unique_ptr<PvrPageRows> PvrPageRows::open(std::shared_ptr<const std::vector<uint8_t>> file, int width,
                                               int height, std::string& errorOut) {
    auto rows = open(*file, width, height, errorOut);
    // Moving the pointer does not move the bytes, so the stream opened on them stays valid.
    if (rows) rows->file_ = std::move(file);
    return rows;
}

bool PvrPageRows::read(uint8_t* out, int count, std::string& errorOut) {
    // For a page 2048 wide the pitch is 8192 bytes, so 16 rows take 131072.
    const size_t bytes = pitch_ * size_t(count);
    if (!stream_->read(out, bytes, errorOut)) return false;
    if (premultiply_) premultiplyAlpha(out, bytes);
    return true;
}

bool PvrPageRows::finish(std::string& errorOut) {
    return stream_->finish(errorOut);
}

} // namespace tk
