#pragma once
#include "engine/render/formats/Ccz.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct z_stream_s z_stream;

namespace tk {

// A CCZ archive's stream inflated piece by piece, in order, for a reader that never needs the output
// whole (an upload in strips of rows). The header, the key and the protected archive's checksum are
// checked at open as decodeCcz checks them; damage in the stream shows in read or finish, with the
// reasons decodeCcz gives. The archive's bytes must outlive the stream.
class CczStream {
public:
    // With the key setTextureArchiveKey set; null with the reason in errorOut.
    static std::unique_ptr<CczStream> open(const std::vector<uint8_t>& bytes, std::string& errorOut);
    ~CczStream();
    CczStream(const CczStream&) = delete;
    CczStream& operator=(const CczStream&) = delete;

    uint32_t length() const { return body_.length; } // uncompressed, as the header says
    size_t position() const { return position_; }
    // The next n bytes (null out: skipped); false with the reason when the stream is damaged or ends first.
    bool read(uint8_t* out, size_t n, std::string& errorOut);
    // The rest of the stream, which must end exactly at the header's length.
    bool finish(std::string& errorOut);

private:
    explicit CczStream(CczBody body);
    CczBody body_;
    std::unique_ptr<z_stream> zs_;
    size_t position_ = 0;
    bool ended_ = false;
};

} // namespace tk
