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
// key is only read when encrypt is true.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& raw, bool encrypt, const uint32_t key[4]);

} // namespace tk
