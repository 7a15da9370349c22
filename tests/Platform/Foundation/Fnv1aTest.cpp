/*
 * Checks the 64-bit FNV-1a hash against known values, and that its hex text is unpadded, so its
 * length varies with the value.
 */
#include "Platform/Foundation/Fnv1a.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(Fnv1a, MatchesThePublishedVectorsAndDropsLeadingZeros)
{
    EXPECT_EQ(Fnv1a::hash64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Fnv1a::hash64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Fnv1a::hash64("foobar"), 0x85944171f73967e8ULL);
    EXPECT_EQ(Fnv1a::hex(0x00ab), QStringLiteral("ab"));
    EXPECT_EQ(Fnv1a::hex(0), QStringLiteral("0"));
    // Text is hashed as UTF-8.
    EXPECT_EQ(Fnv1a::hexOfText(QString::fromUtf8("é")), Fnv1a::hex(Fnv1a::hash64("\xc3\xa9")));
}

} // namespace
} // namespace oryn
