/*
 * Reads and writes CCZ archives: a 16-byte header and a zlib stream, which may be masked with a
 * key stream. openCczBody checks the header and, for a protected archive, unmasks a copy and
 * verifies its checksum; decodeCcz passes the result on to inflateBody. peekCcz takes a shorter
 * path that inflates only the beginning, and encodeCcz builds an archive. The process-wide key is
 * shared state behind gKeyMutex, and readers copy it out under the lock before using it.
 */
#include "engine/render/formats/Ccz.h"
#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <zlib.h>

namespace tk {

namespace {

// Magic at 0, compression type at 4, a 16-bit field at 6 that is written as 2 and not read here,
// checksum at 8, uncompressed length at 12. Numbers are big-endian.
constexpr size_t kHeaderSize = 16;
constexpr size_t kStreamWords = 1024;
constexpr size_t kFullWords = 512;
constexpr size_t kSparseStep = 64;
// Larger than any texture we ship; guards against a header that asks for absurd memory.
constexpr uint32_t kMaxUncompressed = 256u * 1024u * 1024u;
// Deflate never expands one byte into more than 1032 (its longest match per shortest code), so a header
// claiming more than that of its stream is damaged: refused before the output buffer is allocated.
constexpr uint64_t kMaxInflateRatio = 1032;

// Guards gHasKey and gKey together, so a reader cannot pick up a half-written key.
std::mutex gKeyMutex;
bool gHasKey = false;
uint32_t gKey[4] = {0, 0, 0, 0};

uint32_t readBe32(const uint8_t* p) {
    // Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would
    // overflow when shifted by 24.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t readBe16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}
void writeBe32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}
void writeBe16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v >> 8), p[1] = uint8_t(v);
}

// Runs XXTEA encryption over 1024 zero words, so the result depends on the key alone. With this
// size the round count is 6 + 52 / 1024 = 6. Words change in place: z is the word just updated, y
// the one after, and the last word wraps round to v[0]. Encoding and decoding both rely on this
// exact order.
std::array<uint32_t, kStreamWords> makeKeyStream(const uint32_t key[4]) {
    std::array<uint32_t, kStreamWords> v{};
    constexpr uint32_t delta = 0x9e3779b9;
    const size_t n = v.size();
    unsigned rounds = 6 + 52 / unsigned(n);
    uint32_t sum = 0, z = v[n - 1];
    while (rounds-- > 0) {
        sum += delta;
        uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            uint32_t y = v[(p + 1) % n];
            uint32_t mx =
                (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
            z = v[p] += mx;
        }
    }
    return v;
}

// Symmetric: the same call protects and unprotects.
void applyKeyStream(uint8_t* data, size_t size, const uint32_t key[4]) {
    auto stream = makeKeyStream(key);
    // Bytes after the last whole word stay unmasked. In 4099 bytes there are 1024 words: the first
    // 512 are all masked, then words 512, 576 and so on up to 960, and the last 3 bytes are left
    // alone.
    const size_t words = size / 4;
    auto xorWord = [&](size_t i, uint32_t k) {
        // words are little-endian in the file whatever the CPU's byte order
        uint8_t* p = data + i * 4;
        uint32_t le = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        le ^= k;
        p[0] = uint8_t(le), p[1] = uint8_t(le >> 8), p[2] = uint8_t(le >> 16), p[3] = uint8_t(le >> 24);
    };
    size_t i = 0;
    for (; i < words && i < kFullWords; ++i) xorWord(i, stream[i]);
    // i carries on from the dense part, while the stream advances one word per step: data word 576
    // uses stream word 513. After stream word 1023 it wraps to word 0.
    for (size_t s = 0; i < words; i += kSparseStep, ++s) xorWord(i, stream[(kFullWords + s) % kStreamWords]);
}

// The whole stream of a checked archive.
std::optional<std::vector<uint8_t>> inflateBody(const CczBody& body, std::string& errorOut) {
    // At least one byte, so that inflate has a real buffer even when the header says 0. The resize
    // below brings an empty result back to no bytes.
    std::vector<uint8_t> out(std::max<uint32_t>(body.length, 1));
    // As uncompress() does, with one saving: once the header's checksum has vouched for every compressed
    // byte, the stream's own checksum over the (far larger) output adds nothing.
    z_stream zs{};
    int rc = inflateInit(&zs);
    if (rc == Z_OK && body.checked) rc = inflateValidate(&zs, 0);
    if (rc == Z_OK) {
        zs.next_in = const_cast<Bytef*>(body.data);
        zs.avail_in = uInt(body.size);
        zs.next_out = out.data();
        zs.avail_out = uInt(out.size());
        rc = inflate(&zs, Z_FINISH);
        // uncompress()'s reading: input that ends early is damage; output that does not fit is too long
        rc = rc == Z_STREAM_END                      ? Z_OK
             : rc == Z_NEED_DICT                     ? Z_DATA_ERROR
             : rc == Z_BUF_ERROR && zs.avail_out > 0 ? Z_DATA_ERROR
                                                     : rc;
    }
    uLongf outLen = uLongf(zs.total_out);
    inflateEnd(&zs);
    if (rc != Z_OK) {
        errorOut = std::string("zlib stream damaged: ") + (rc == Z_BUF_ERROR
                                                               ? "longer than the header says or truncated"
                                                           : rc == Z_DATA_ERROR ? "data error"
                                                                                : "inflate failed");
        return std::nullopt;
    }
    out.resize(outLen);
    // Catches a stream that ends properly but too early: a header saying 100 over a stream of 80
    // bytes fails here.
    if (outLen != body.length) {
        errorOut = "uncompressed length " + std::to_string(outLen) + " differs from the header's " +
                   std::to_string(body.length);
        return std::nullopt;
    }
    return out;
}

} // namespace

void setTextureArchiveKey(uint32_t k0, uint32_t k1, uint32_t k2, uint32_t k3) {
    std::lock_guard lock(gKeyMutex);
    gKey[0] = k0, gKey[1] = k1, gKey[2] = k2, gKey[3] = k3;
    // This flag, not the key's value, tells whether a key was set.
    gHasKey = true;
}

bool hasTextureArchiveKey() {
    std::lock_guard lock(gKeyMutex);
    return gHasKey;
}

bool isCcz(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && bytes[0] == 'C' && bytes[1] == 'C' && bytes[2] == 'Z' &&
           (bytes[3] == '!' || bytes[3] == 'p');
}

std::optional<CczBody> openCczBody(const std::vector<uint8_t>& bytes, std::string& errorOut) {
    uint32_t key[4];
    bool has;
    {
        // The lock is held only for the copy, so unmasking and checksumming run without blocking
        // other threads. Without a key, null is passed on, which fails only protected archives.
        std::lock_guard lock(gKeyMutex);
        has = gHasKey;
        std::memcpy(key, gKey, sizeof key);
    }
    return openCczBody(bytes, has ? key : nullptr, errorOut);
}

std::optional<CczBody> openCczBody(const std::vector<uint8_t>& bytes, const uint32_t* key,
                                   std::string& errorOut) {
    // Must come first, as the reads below go up to byte 15 without checks of their own.
    if (bytes.size() < kHeaderSize) {
        errorOut = "archive too short for its header";
        return std::nullopt;
    }
    if (!isCcz(bytes)) {
        errorOut = "not a CCZ archive (bad magic)";
        return std::nullopt;
    }
    const bool encrypted = bytes[3] == 'p';
    const uint8_t* h = bytes.data();
    uint16_t type = readBe16(h + 4);
    uint32_t reserved = readBe32(h + 8);
    uint32_t len = readBe32(h + 12);
    if (type != 0) {
        errorOut = "unsupported CCZ compression type " + std::to_string(type);
        return std::nullopt;
    }
    if (len > kMaxUncompressed) {
        errorOut = "implausible uncompressed length " + std::to_string(len);
        return std::nullopt;
    }
    CczBody body;
    body.data = bytes.data() + kHeaderSize;
    body.size = bytes.size() - kHeaderSize;
    body.length = len;
    // Ten compressed bytes allow a length of up to 10320, so a header saying 10321 is refused.
    // With no compressed bytes only a length of 0 passes, and inflateBody then reports the missing
    // stream.
    if (len > body.size * kMaxInflateRatio) {
        errorOut = "uncompressed length " + std::to_string(len) + " cannot come from " +
                   std::to_string(body.size) + " compressed bytes";
        return std::nullopt;
    }
    if (encrypted) {
        if (!key) {
            errorOut = "archive is protected and no key is set";
            return std::nullopt;
        }
        // The caller's bytes are const, so unmasking works on a copy.
        body.unprotected.assign(body.data, body.data + body.size);
        applyKeyStream(body.unprotected.data(), body.unprotected.size(), key);
        // The checksum covers the compressed bytes after unmasking, so a wrong key and damaged
        // data both end in this error.
        uint32_t sum =
            uint32_t(adler32(adler32(0, nullptr, 0), body.unprotected.data(), uInt(body.unprotected.size())));
        if (sum != reserved) {
            errorOut = "wrong archive key (checksum mismatch)";
            return std::nullopt;
        }
        // From here data points into the body's own copy. For an unprotected archive it points
        // into the caller's bytes, which must then outlive the body.
        body.data = body.unprotected.data();
        body.checked = true;
    }
    return body;
}

std::optional<std::vector<uint8_t>> decodeCcz(const std::vector<uint8_t>& bytes, std::string& errorOut) {
    auto body = openCczBody(bytes, errorOut);
    return body ? inflateBody(*body, errorOut) : std::nullopt;
}

std::optional<std::vector<uint8_t>> decodeCcz(const std::vector<uint8_t>& bytes, const uint32_t* key,
                                              std::string& errorOut) {
    auto body = openCczBody(bytes, key, errorOut);
    return body ? inflateBody(*body, errorOut) : std::nullopt;
}

// Gives exactly the smaller of count and the header's length, or nothing, and sets totalOut only
// on success. The checksum is not verified, since only part of the stream may be read.
std::optional<std::vector<uint8_t>> peekCcz(const std::vector<uint8_t>& bytes, size_t count,
                                            uint32_t& totalOut) {
    if (bytes.size() < kHeaderSize || !isCcz(bytes)) return std::nullopt;
    const uint8_t* h = bytes.data();
    const bool encrypted = bytes[3] == 'p';
    uint32_t len = readBe32(h + 12);
    if (readBe16(h + 4) != 0 || len > kMaxUncompressed) return std::nullopt;
    const uint8_t* src = bytes.data() + kHeaderSize;
    // a header's worth of output never needs more input than this, short of a pathological stream
    size_t srcLen = std::min<size_t>(bytes.size() - kHeaderSize, 64 * 1024);
    std::vector<uint8_t> head;
    if (encrypted) {
        uint32_t key[4];
        {
            std::lock_guard lock(gKeyMutex);
            if (!gHasKey) return std::nullopt;
            std::memcpy(key, gKey, sizeof key);
        }
        // the key stream runs by word index, so a prefix unprotects the same as the whole stream
        head.assign(src, src + srcLen);
        applyKeyStream(head.data(), head.size(), key);
        src = head.data();
    }
    std::vector<uint8_t> out(std::min<size_t>(count, len));
    if (out.empty()) return std::nullopt;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(src);
    zs.avail_in = uInt(srcLen);
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    int rc = inflate(&zs, Z_NO_FLUSH);
    // Z_OK is enough, as the stream normally goes on past the wanted bytes. One that stops before
    // filling the output counts as a failure.
    bool full = (rc == Z_OK || rc == Z_STREAM_END) && zs.avail_out == 0;
    inflateEnd(&zs);
    if (!full) return std::nullopt;
    totalOut = len;
    return out;
}

// The buffer starts at zlib's worst case; compress2 then sets bound to the real size and the rest
// is cut off. The result is empty if compression fails, and key is read only when encrypt is set.
std::vector<uint8_t> encodeCcz(const std::vector<uint8_t>& raw, bool encrypt, const uint32_t key[4]) {
    uLongf bound = compressBound(uLong(raw.size()));
    std::vector<uint8_t> out(kHeaderSize + bound);
    // Level 9 and nothing time-dependent: the same input always gives the same bytes.
    int rc = compress2(out.data() + kHeaderSize, &bound, raw.data(), uLong(raw.size()), 9);
    if (rc != Z_OK) return {};
    out.resize(kHeaderSize + bound);
    uint8_t* h = out.data();
    h[0] = 'C', h[1] = 'C', h[2] = 'Z', h[3] = encrypt ? 'p' : '!';
    writeBe16(h + 4, 0);
    writeBe16(h + 6, 2);
    writeBe32(h + 8, 0);
    writeBe32(h + 12, uint32_t(raw.size()));
    if (encrypt) {
        uint8_t* body = out.data() + kHeaderSize;
        // Taken before masking, because openCczBody compares it after unmasking. An unprotected
        // archive keeps 0 in this field, which is not checked on reading.
        writeBe32(h + 8, uint32_t(adler32(adler32(0, nullptr, 0), body, uInt(bound))));
        applyKeyStream(body, bound, key);
    }
    return out;
}

} // namespace tk
