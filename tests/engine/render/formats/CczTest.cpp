/*
 * Checks the CCZ format from both ends: archives made by encodeCcz must decode to the same bytes,
 * and damaged ones must be refused with a fitting reason. The layout is tested on its own as well,
 * by reading the 16-byte header by hand and inflating the rest with zlib directly. Most tests pass
 * the key as an argument; one sets the global key, which stays set afterwards.
 */
#include "engine/render/formats/Ccz.h"
#include <gtest/gtest.h>
#include <numeric>
#include <zlib.h>

namespace {

const uint32_t kKey[4] = {0x11223344, 0x55667788, 0x99aabbcc, 0xddeeff00};

std::vector<uint8_t> sample(size_t n) {
    std::vector<uint8_t> v(n);
    // mixed content so the zlib stream is long enough to cross the sparse part of the key stream
    uint32_t x = 12345;
    // Every seventh byte comes from the generator, the others rise slowly: byte 26 is 26 / 13 = 2.
    // The generator steps on each byte and wraps as unsigned arithmetic, so the content is the
    // same on each run.
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = (i % 7 == 0) ? uint8_t(x >> 16) : uint8_t(i / 13);
    }
    return v;
}

TEST(Ccz, RoundTripsPlainAndProtectedOfManySizes) {
    // Sizes 0, 1 and 3 cover empty input and input shorter than one 4-byte word.
    for (size_t n : {size_t(0), size_t(1), size_t(3), size_t(4096), size_t(200000)}) {
        for (bool enc : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (enc ? " protected" : " plain"));
            auto raw = sample(n);
            auto file = tk::encodeCcz(raw, enc, kKey);
            ASSERT_TRUE(tk::isCcz(file));
            EXPECT_EQ(file[3], enc ? 'p' : '!');
            std::string err;
            auto back = tk::decodeCcz(file, enc ? kKey : nullptr, err);
            ASSERT_TRUE(back) << err;
            EXPECT_EQ(*back, raw);
        }
    }
}

TEST(Ccz, HeaderIsBigEndianWithLengthAndPlainStreamIsZlib) {
    auto raw = sample(70000);
    auto file = tk::encodeCcz(raw, false, nullptr);
    // 70000 is 0x00011170, whose bytes 00 01 11 70 would give another number in any other order.
    uint32_t len = uint32_t(file[12]) << 24 | uint32_t(file[13]) << 16 | uint32_t(file[14]) << 8 | file[15];
    EXPECT_EQ(len, raw.size());
    EXPECT_EQ(file[4], 0); // compression type zlib
    EXPECT_EQ(file[5], 0);
    std::vector<uint8_t> out(raw.size());
    uLongf outLen = uLongf(out.size());
    // Uses zlib itself, not decodeCcz, so an error shared by the encoder and the decoder cannot
    // hide.
    ASSERT_EQ(uncompress(out.data(), &outLen, file.data() + 16, uLong(file.size() - 16)), Z_OK);
    EXPECT_EQ(out, raw);
}

TEST(Ccz, ProtectionChangesTheStreamAndIsDeterministic) {
    auto raw = sample(100000);
    auto plain = tk::encodeCcz(raw, false, nullptr);
    auto a = tk::encodeCcz(raw, true, kKey);
    auto b = tk::encodeCcz(raw, true, kKey);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), plain.size());
    // the first 512 words all change (a word equal by chance is possible but not four in a row)
    size_t same = 0;
    // Counts bytes, not words: 512 words are 2048 bytes, of which about 8 would match by chance at
    // 1 in 256. The limit of 40 leaves ample room.
    for (size_t i = 16; i < 16 + 2048; ++i) same += a[i] == plain[i];
    EXPECT_LT(same, 40u);
    // after them only every 64th word is touched
    size_t w = 600;
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 16 + long(w) * 4, a.begin() + 16 + long(w) * 4 + 4),
              std::vector<uint8_t>(plain.begin() + 16 + long(w) * 4, plain.begin() + 16 + long(w) * 4 + 4));
}

TEST(Ccz, GlobalKeyIsUsedByTheShortForm) {
    auto raw = sample(5000);
    auto file = tk::encodeCcz(raw, true, kKey);
    tk::setTextureArchiveKey(kKey[0], kKey[1], kKey[2], kKey[3]);
    EXPECT_TRUE(tk::hasTextureArchiveKey());
    std::string err;
    // The form without a key argument takes the one set above.
    auto back = tk::decodeCcz(file, err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(*back, raw);
}

TEST(Ccz, DamagedArchivesAreRefusedWithAReason) {
    auto raw = sample(20000);
    auto good = tk::encodeCcz(raw, false, nullptr);
    auto prot = tk::encodeCcz(raw, true, kKey);
    // One flipped bit is enough to make a key wrong.
    const uint32_t wrongKey[4] = {kKey[0], kKey[1], kKey[2], kKey[3] ^ 1};

    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto badMagic = good;
    badMagic[2] = 'X';
    auto badZlib = good;
    for (size_t i = 20; i < 60; ++i) badZlib[i] ^= 0x5a;
    auto wrongLength = good;
    // Turns the length 20000 (0x4E20) into 20001, while the stream still holds 20000 bytes.
    wrongLength[15] ^= 1;
    auto badType = good;
    badType[5] = 3;
    auto huge = good;
    // Sets the top byte of the length, which then claims more than 4 billion bytes.
    huge[12] = 0xff;
    // the header's length is outside the protected stream's checksum: the stream itself must disagree
    auto protLonger = prot;
    protLonger[15] = uint8_t(protLonger[15] + 1);
    auto protShorter = prot;
    protShorter[15] = uint8_t(protShorter[15] - 1);

    // A null key means no key at all: the protected archive is refused even though an earlier test
    // has set the global one. The 18-byte case announces 0x09080861, about 151 million bytes, from
    // 2 bytes of stream, while deflate expands at most about 1032 to 1.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const uint32_t* key;
        const char* reason;
    } cases[] = {
        {"empty", {}, nullptr, "too short"},
        {"header only part", {'C', 'C', 'Z', '!', 0, 0}, nullptr, "too short"},
        {"truncated stream", truncated, nullptr, "zlib"},
        {"wrong magic", badMagic, nullptr, "magic"},
        {"bad zlib", badZlib, nullptr, "zlib"},
        {"length mismatch", wrongLength, nullptr, "length"},
        {"unknown compression", badType, nullptr, "compression type"},
        {"absurd length", huge, nullptr, "length"},
        // 79 bytes once asked for a 151 MB buffer, zero-filled before inflating
        {"more than deflate can give",
         {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, 0x09, 0x08, 0x08, 0x61, 0x78, 0x9c},
         nullptr,
         "cannot come from 2 compressed bytes"},
        {"protected without key", prot, nullptr, "no key"},
        {"protected with wrong key", prot, wrongKey, "wrong archive key"},
        {"protected, header one byte long", protLonger, kKey, "differs from the header"},
        {"protected, header one byte short", protShorter, kKey, "longer than the header says"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        EXPECT_FALSE(tk::decodeCcz(c.bytes, c.key, err));
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

} // namespace
