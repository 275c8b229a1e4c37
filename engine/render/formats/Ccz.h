#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tk {

// CCZ archive: a 16-byte header ("CCZ!" plain, "CCZp" protected), then a zlib stream.
// Header fields after the magic are big-endian: compression type (0 = zlib), version, a reserved
// word (the protected variant keeps the Adler-32 of the plain zlib stream there, so a wrong key is
// told apart from a damaged file), and the uncompressed length.
//
// Protection XORs a key stream over the zlib stream taken as little-endian 32-bit words: the
// first 512 words fully, then every 64th word. The stream is 1024 words made by running an
// XXTEA pass with the 128-bit key over a zeroed block.

// The key for protected archives; start-up sets it once before any texture loads.
void setTextureArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3);
bool hasTextureArchiveKey();

bool isCcz(const std::vector<uint8_t>& bytes);
// Decodes with the key set above; on failure returns nothing and says why in errorOut.
std::optional<std::vector<uint8_t>> decodeCcz(const std::vector<uint8_t>& bytes, std::string& errorOut);
// Same with an explicit key (null: no key).
std::optional<std::vector<uint8_t>> decodeCcz(const std::vector<uint8_t>& bytes, const uint32_t* key,
                                              std::string& errorOut);
// The first min(count, uncompressed length) bytes of the stream, with the header's uncompressed length
// in totalOut, inflating no more than that; nothing when the header or the stream's start do not read
// (decodeCcz tells why). The protected stream's checksum is not checked: it covers the whole stream.
std::optional<std::vector<uint8_t>> peekCcz(const std::vector<uint8_t>& bytes, size_t count,
                                            uint32_t& totalOut);
// A checked archive's zlib stream: where it lies (in the archive's bytes, which must outlive it, or in
// its own unprotected copy) and the uncompressed length its header gives. Move it, never copy it.
struct CczBody {
    const uint8_t* data = nullptr;
    size_t size = 0;
    uint32_t length = 0;
    bool checked = false; // the header's checksum vouched for every compressed byte
    std::vector<uint8_t> unprotected;
};
// The header (and a protected archive's key and checksum) checked as decodeCcz checks them; nothing,
// with the reason, when they do not hold. Without key: the one setTextureArchiveKey set.
std::optional<CczBody> openCczBody(const std::vector<uint8_t>& bytes, const uint32_t* key,
                                   std::string& errorOut);
std::optional<CczBody> openCczBody(const std::vector<uint8_t>& bytes, std::string& errorOut);
// key is only read when encrypt is true.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& raw, bool encrypt, const uint32_t key[4]);

} // namespace tk
