/*
 * Inflates a checked CCZ body in steps the caller sizes, so the output need not be held whole.
 * open has openCczBody check the archive and points zlib at the compressed bytes; each read then
 * moves position_ forward, and finish proves that the stream stops at the header's length.
 */
#include "engine/render/formats/CczStream.h"
#include <algorithm>
#include <zlib.h>

namespace tk {

std::unique_ptr<CczStream> CczStream::open(const std::vector<uint8_t>& bytes, std::string& errorOut) {
    auto body = openCczBody(bytes, errorOut);
    if (!body) return nullptr;
    std::unique_ptr<CczStream> s(new CczStream(std::move(*body)));
    int rc = inflateInit(s->zs_.get());
    // the header's checksum vouched for every compressed byte: the stream's own adds nothing
    if (rc == Z_OK && s->body_.checked) rc = inflateValidate(s->zs_.get(), 0);
    if (rc != Z_OK) {
        errorOut = "zlib stream damaged: inflate failed";
        return nullptr;
    }
    s->zs_->next_in = const_cast<Bytef*>(s->body_.data);
    s->zs_->avail_in = uInt(s->body_.size);
    return s;
}

// The z_stream stays at one heap address because zlib's state points back to it; moving the body
// keeps its data pointer good, since a moved vector keeps its buffer.
CczStream::CczStream(CczBody body) : body_(std::move(body)), zs_(std::make_unique<z_stream>()) {}

CczStream::~CczStream() {
    if (zs_) inflateEnd(zs_.get());
}

bool CczStream::read(uint8_t* out, size_t n, std::string& errorOut) {
    uint8_t scratch[4096];
    while (n > 0) {
        if (position_ >= body_.length || ended_) {
            errorOut = "uncompressed length " + std::to_string(position_) + " differs from the header's " +
                       std::to_string(body_.length);
            return false;
        }
        // Bounded by the header's length, so want fits zlib's 32-bit count. A skip goes through
        // scratch 4096 bytes at a time: skipping 10000 takes at least three rounds.
        const size_t want = std::min({n, size_t(body_.length) - position_, out ? n : sizeof scratch});
        zs_->next_out = out ? out : scratch;
        zs_->avail_out = uInt(want);
        int rc = inflate(zs_.get(), Z_NO_FLUSH);
        const size_t got = want - zs_->avail_out;
        position_ += got, n -= got;
        if (out) out += got;
        if (rc == Z_STREAM_END) {
            ended_ = true;
        } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && got > 0)) {
            errorOut = "zlib stream damaged: data error"; // or input that ends early, as decodeCcz reads it
            return false;
        }
    }
    return true;
}

bool CczStream::finish(std::string& errorOut) {
    if (position_ < body_.length && !read(nullptr, body_.length - position_, errorOut)) return false;
    if (!ended_) {
        // One spare byte of room: a stream of the right length ends without filling it, while one
        // that runs on uses it up.
        uint8_t one = 0;
        zs_->next_out = &one;
        zs_->avail_out = 1;
        int rc = inflate(zs_.get(), Z_FINISH);
        if (rc != Z_STREAM_END || zs_->avail_out == 0) {
            errorOut = std::string("zlib stream damaged: ") +
                       (zs_->avail_out == 0 ? "longer than the header says or truncated" : "data error");
            return false;
        }
        ended_ = true;
    }
    return true;
}

} // namespace tk
