/*
 * Pins down the random generator: the same seed must give the same sequence, draws must stay in
 * range, and shuffling must be repeatable. The seeds are fixed, so even the statistical checks
 * give the same result on each run.
 */
#include "engine/platform/Random.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace tk;

TEST(RandomTest, SameSeedSameNumbersOnEveryMachine) {
    Random r;
    r.seed(5489u);
    // The first Mersenne Twister output for this seed is 3499211612; next() keeps its top 31 bits.
    EXPECT_EQ(r.next(), int32_t(3499211612u >> 1));
    Random a, b;
    a.seed(20261220u);
    b.seed(20261220u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), b.next());
    b.seed(20261221u);
    int same = 0;
    // Counts matches at the same position; with 31-bit values even one is unlikely, so seeds that
    // differ by 1 must give unrelated sequences.
    for (int i = 0; i < 100; ++i) same += a.next() == b.next();
    EXPECT_LT(same, 3);
}

TEST(RandomTest, NextBelowStaysInRangeAndCoversIt) {
    Random r;
    r.seed(7);
    // From the bound that allows only 0 up to the largest int32_t, where careless arithmetic would
    // overflow.
    for (int32_t n : {1, 2, 3, 7, 100, 1 << 30, 0x7fffffff}) {
        for (int i = 0; i < 2000; ++i) {
            int32_t v = r.nextBelow(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    }
    std::vector<int> hits(6, 0);
    for (int i = 0; i < 6000; ++i) ++hits[size_t(r.nextBelow(6))];
    // 1000 hits are expected per value with a standard deviation near 29, so 800 is far outside
    // chance.
    for (int h : hits) EXPECT_GT(h, 800) << "roughly uniform";
    // A bound of zero or less gives 0, with no division by zero.
    EXPECT_EQ(r.nextBelow(0), 0);
    EXPECT_EQ(r.nextBelow(-5), 0);
    for (int i = 0; i < 1000; ++i) ASSERT_GE(r.next(), 0);
}

TEST(RandomTest, ShuffleIsADeterministicPermutation) {
    std::vector<int> v(20), w;
    std::iota(v.begin(), v.end(), 0);
    w = v;
    Random a, b;
    a.seed(99);
    b.seed(99);
    a.shuffle(v);
    b.shuffle(w);
    EXPECT_EQ(v, w);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> ident(20);
    std::iota(ident.begin(), ident.end(), 0);
    // Sorting back to 0..19 proves that no element was lost or doubled; the next check proves that
    // the order changed.
    EXPECT_EQ(sorted, ident);
    EXPECT_NE(v, ident);
}
