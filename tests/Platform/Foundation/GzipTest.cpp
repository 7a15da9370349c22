/*
 * Compresses a comma-separated list of numbers, inflates it again, and checks that broken, padded,
 * oversized or plain input gives no value.
 */
#include "Platform/Foundation/Gzip.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(Gzip, RoundTripsAndRefusesDamagedOrOversizedInput)
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i) + ',';
    const auto packed = Gzip::compress(text);
    ASSERT_TRUE(packed);
    EXPECT_TRUE(Gzip::looksCompressed(*packed));
    EXPECT_LT(packed->size(), text.size() / 2);
    // The cap equals the exact size, so the limit itself is allowed.
    EXPECT_EQ(Gzip::decompress(*packed, text.size()).value_or(QByteArray()), text);

    EXPECT_FALSE(Gzip::decompress(packed->left(packed->size() / 2), 1 << 20));
    EXPECT_FALSE(Gzip::decompress(QByteArray(*packed + QByteArray("junk")), 1 << 20));
    QByteArray flipped = *packed;
    // The trailer is CRC-32 then length, four bytes each, so this byte damages only the stored
    // checksum.
    flipped[flipped.size() - 6] = char(flipped[flipped.size() - 6] ^ 0x55);
    EXPECT_FALSE(Gzip::decompress(flipped, 1 << 20));
    // A small file that would expand beyond the cap is refused, not inflated.
    const auto zeros = Gzip::compress(QByteArray(4 << 20, '\0'));
    ASSERT_TRUE(zeros);
    EXPECT_LT(zeros->size(), 64 * 1024);
    EXPECT_FALSE(Gzip::decompress(*zeros, 1 << 20));
    EXPECT_FALSE(Gzip::decompress(text, 1 << 20));
    // The fallback "x" tells a failure from an empty result.
    EXPECT_EQ(Gzip::decompress(*Gzip::compress({}), 16).value_or("x"), QByteArray());
}
