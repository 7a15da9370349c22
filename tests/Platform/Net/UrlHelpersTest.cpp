/*
 * Pins the URL helpers with literal inputs and exact expected texts. Each test builds its own
 * values, so order does not matter. The segment test passes the output of percentEncodedSegment on
 * to appendingPathComponent, which shows that the second leaves the first's escapes as they are.
 */
#include "Platform/Net/UrlHelpers.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(UrlHelpers, PathComponentKeepsTheBasePath)
{
    struct Case {
        const char* base;
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {"https://127.0.0.1:3401", "auth/signin", "https://127.0.0.1:3401/auth/signin"},
        {"https://127.0.0.1:3401/", "auth/signin", "https://127.0.0.1:3401/auth/signin"},
        {"https://host/api", "auth/refresh", "https://host/api/auth/refresh"},
        {"https://host/api/", "/auth/create", "https://host/api/auth/create"},
        {"https://host/api?x=1#f", "auth/signin", "https://host/api/auth/signin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            appendingPathComponent(QUrl(QString::fromLatin1(c.base)), QString::fromLatin1(c.component)).toString(),
            QString::fromLatin1(c.expected))
            << c.base << " + " << c.component;
}

TEST(UrlHelpers, TextJoinIsPlainConcatenation)
{
    EXPECT_EQ(joinedText(QStringLiteral("https://h:3006"), QStringLiteral("/media-gen")),
              QStringLiteral("https://h:3006/media-gen"));
    // A null text adds nothing, not even a slash.
    EXPECT_EQ(joinedText(QStringLiteral("https://h:3004"), QString()), QStringLiteral("https://h:3004"));
}

TEST(UrlHelpers, EncodedSegmentStaysOneSegment)
{
    const QString encoded = percentEncodedSegment(QStringLiteral("../a b/c?d#e%f"));
    // Dots need no escape, but "/" becomes %2F, so the ".." can no longer act as a path step of
    // its own.
    EXPECT_EQ(encoded, QStringLiteral("..%2Fa%20b%2Fc%3Fd%23e%25f"));
    const QUrl url = appendingPathComponent(QUrl(QStringLiteral("https://h/items")), encoded);
    // FullyEncoded matters: the default form of path() decodes %2F to "/", which would hide
    // whether the slash was still escaped. An escape applied twice would show here as %252F.
    EXPECT_EQ(url.path(QUrl::FullyEncoded), QStringLiteral("/items/..%2Fa%20b%2Fc%3Fd%23e%25f"));
    EXPECT_TRUE(url.query().isEmpty());
}

TEST(UrlHelpers, OriginsCompareSchemeHostAndEffectivePort)
{
    const auto same = [](const char* a, const char* b) {
        return sameOrigin(QUrl(QString::fromLatin1(a)), QUrl(QString::fromLatin1(b)));
    };
    // Equal although the host's case and the path differ, since 443 is the port https implies.
    EXPECT_TRUE(same("https://h/a", "https://H:443/b"));
    EXPECT_FALSE(same("https://h/a", "http://h/a"));
    EXPECT_FALSE(same("http://127.0.0.1:80/", "http://127.0.0.1:81/"));
    EXPECT_FALSE(same("https://h/", "https://h.evil/"));
}

} // namespace
} // namespace oryn
