/*
 * Checks that reading a CCZ archive piece by piece gives the bytes that were encoded, and fails
 * with the same reason as decoding it whole. readAll drives a stream through its full course:
 * open, reads up to the announced length, then finish. CczStream::open takes no key, so each test
 * first sets the process-wide archive key for the protected archives.
 */
#include "engine/render/formats/CczStream.h"
#include <gtest/gtest.h>

namespace {

const uint32_t kKey[4] = {0x0badcafe, 0x13579bdf, 0x2468ace0, 0x0f1e2d3c};

std::vector<uint8_t> sample(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t((i * 7) ^ (i >> 5)); // compressible, not trivially
    return v;
}

// The whole stream read in pieces of the given size, or the first failure's reason.
std::string readAll(const std::vector<uint8_t>& archive, size_t piece, std::vector<uint8_t>& out) {
    std::string err;
    auto s = tk::CczStream::open(archive, err);
    if (!s) return err;
    out.assign(s->length(), 0);
    // The last read is trimmed to what is left: 300000 bytes in pieces of 777 end with one of 78.
    for (size_t at = 0; at < out.size(); at += piece)
        if (!s->read(out.data() + at, std::min(piece, out.size() - at), err)) return err;
    if (!s->finish(err)) return err;
    return "";
}

} // namespace

TEST(CczStream, ReadsInPiecesWhatDecodeGives) {
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    for (size_t n : {size_t(1), size_t(4095), size_t(300000)})
        for (bool protect : {false, true}) {
            auto raw = sample(n);
            auto archive = tk::encodeCcz(raw, protect, kKey);
            for (size_t piece : {size_t(1), size_t(777), size_t(65536), n}) {
                SCOPED_TRACE(std::to_string(n) + (protect ? " protected" : " plain") + " in pieces of " +
                             std::to_string(piece));
                if (piece == 1 && n > 5000) continue; // a byte at a time proves nothing more
                std::vector<uint8_t> got;
                EXPECT_EQ(readAll(archive, piece, got), "");
                EXPECT_EQ(got, raw);
            }
            // skipping reads the same stream
            std::string err;
            auto s = tk::CczStream::open(archive, err);
            ASSERT_TRUE(s) << err;
            uint8_t last = 0;
            // A null destination skips bytes instead of storing them. With n = 1 this skips
            // nothing, and the next read gets the only byte.
            ASSERT_TRUE(s->read(nullptr, n - 1, err)) << err;
            ASSERT_TRUE(s->read(&last, 1, err)) << err;
            EXPECT_EQ(last, raw.back());
            EXPECT_TRUE(s->finish(err)) << err;
            EXPECT_FALSE(s->read(&last, 1, err)) << "nothing past the header's length";
        }
}

// Damage anywhere gives the reason decoding the archive whole gives, at open or by the end of the stream.
TEST(CczStream, DamageIsFoundWithTheReasonsOfAWholeDecode) {
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    auto raw = sample(50000);
    auto good = tk::encodeCcz(raw, false, nullptr);
    auto prot = tk::encodeCcz(raw, true, kKey);
    // The comma returns v after the change, where resize itself returns nothing. The lambdas below
    // do the same, each on its own copy.
    auto cut = [](std::vector<uint8_t> v) { return v.resize(v.size() / 2), v; };
    // Flips 40 bytes from the middle on, so the archive has to be at least 80 bytes long.
    auto flip = [](std::vector<uint8_t> v) {
        for (size_t i = v.size() / 2; i < v.size() / 2 + 40; ++i) v[i] ^= 0x5a;
        return v;
    };
    // Byte 15 is the lowest byte of the big-endian length. For 50000, or 0xC350, it is 0x50, so
    // one up or down needs no carry.
    auto length = [](std::vector<uint8_t> v, int by) { return v[15] = uint8_t(v[15] + by), v; };
    // No outcome is written down for these trailing bytes; as in the other cases, the whole decode
    // decides what is expected.
    auto tail = [](std::vector<uint8_t> v) { return v.insert(v.end(), 64, 0x33), v; };
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"bad magic",
         [&] {
             auto v = good;
             v[1] = 'X';
             return v;
         }()},
        {"truncated stream", cut(good)},
        {"damaged middle", flip(good)},
        {"header one byte long", length(good, 1)},
        {"header one byte short", length(good, -1)},
        {"protected, truncated", cut(prot)},
        {"protected, damaged middle", flip(prot)},
        {"protected, header one byte long", length(prot, 1)},
        {"protected, header one byte short", length(prot, -1)},
        {"bytes after the stream", tail(good)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::string whole;
        // Despite its name, whole receives the error text; the decoded bytes are dropped.
        const bool decodes = bool(tk::decodeCcz(bytes, whole));
        std::vector<uint8_t> got;
        std::string inPieces = readAll(bytes, 4096, got);
        EXPECT_EQ(inPieces.empty(), decodes) << inPieces;
        // The reasons must match word for word, so a message changed in one reader has to change
        // in the other.
        EXPECT_EQ(inPieces, decodes ? "" : whole);
    }
}
