/*
 * Checks the JSON form of ProxyRecord in both directions: a full round trip through toJson and
 * fromJson, then inputs that fromJson has to reject.
 */
#include "Media/Management/ProxyRecord.h"

#include <gtest/gtest.h>

using namespace oryn;

TEST(ProxyWorkflowRecord, EncodesPathsOnlyWhenPresentAndReadsThemBackFromNull)
{
    // One optional path is empty and the other set, so a single record covers both the omitted key
    // and the written one.
    ProxyRecord record{QStringLiteral("r1"),       QStringLiteral("/m/a.mov"),           std::nullopt,
                       QStringLiteral("/o/a.mov"), ProxyRecord::ProxyStatus::generating, 0.25};
    Json json = toJson(record);
    EXPECT_FALSE(json.contains("proxyPath"));
    EXPECT_EQ(json["proxyStatus"], "generating");
    EXPECT_EQ(json["optimizedPath"], "/o/a.mov");
    ProxyRecord back;
    ASSERT_TRUE(fromJson(json, back).has_value());
    EXPECT_EQ(back, record);
    // `back` still holds "/o/a.mov" from the first decode, so the check below also proves that
    // null clears an old value.
    json["optimizedPath"] = nullptr;
    ASSERT_TRUE(fromJson(json, back).has_value());
    EXPECT_FALSE(back.optimizedPath.has_value());
}

TEST(ProxyWorkflowRecord, MissingRequiredKeysAndUnknownStatusesFail)
{
    const Json good = toJson(ProxyRecord{QStringLiteral("r"), QStringLiteral("/a"), {}, {}, {}, 0});
    for (const char* key : {"id", "originalPath", "proxyStatus", "proxyProgress"}) {
        Json broken = good;
        // Each round starts from a fresh copy, so exactly one key is missing.
        broken.erase(key);
        ProxyRecord out;
        EXPECT_FALSE(fromJson(broken, out).has_value()) << key;
    }
    Json unknown = good;
    unknown["proxyStatus"] = "queued";
    ProxyRecord out;
    EXPECT_FALSE(fromJson(unknown, out).has_value());
}
