/*
 * Checks how creator tiers and audience accounts are turned into text and JSON, and how
 * CreatorTierStore keeps them in UserDefaults. The enum test fixes the exact raw texts, which the
 * JSON records and the stored locked tier then rely on. The codec test makes a round trip and then
 * damages one field at a time. The store test opens several stores in turn on the same defaults to
 * see what survives.
 */
#include "Creator/CreatorTierStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(CreatorTier, RawValuesAreExact)
{
    // Each text is parsed as both enums. Matching is exact, including letter case, and the
    // enumerator names "t3" and "xTwitter" are refused.
    const struct {
        const char* text;
        bool tier, platform;
    } cases[] = {{"Tier 3", true, false},  {"t3", false, false},         {"tier 3", false, false},
                 {"Tier 5", false, false}, {"X (Twitter)", false, true}, {"xTwitter", false, false},
                 {"X", false, false},      {"x (twitter)", false, false}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(enumFromRaw<CreatorTier>(QStringView(text)).has_value(), c.tier) << c.text;
        EXPECT_EQ(enumFromRaw<AudiencePlatform>(QStringView(text)).has_value(), c.platform) << c.text;
    }
    EXPECT_EQ(allCases<CreatorTier>(), (QList{CreatorTier::t1, CreatorTier::t2, CreatorTier::t3, CreatorTier::t4}));
    EXPECT_EQ(allCases<AudiencePlatform>().first(), AudiencePlatform::youtube);
    EXPECT_EQ(allCases<AudiencePlatform>().last(), AudiencePlatform::facebook);
}

TEST(CreatorTier, RecordCodecTable)
{
    VerifiedAudienceAccount account{QStringLiteral("a1"), AudiencePlatform::xTwitter, 0, true, {}, {}};
    // An unset verifiedAt is written as no key at all, while reading also accepts an explicit
    // null, as the table below shows.
    const Json a = toJson(account);
    EXPECT_EQ(a["platform"], "X (Twitter)");
    EXPECT_FALSE(a.contains("verifiedAt"));
    VerifiedAudienceAccount accountBack;
    ASSERT_TRUE(fromJson(a, accountBack));
    EXPECT_EQ(accountBack, account);
    VerifiedAudienceAccount other = account;
    other.id = QStringLiteral("a2");
    EXPECT_NE(other, account);

    TierDetermination d{
        CreatorTier::t2,         12000, {}, false, {}, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
        QStringLiteral("Manual")};
    const Json dj = toJson(d);
    EXPECT_EQ(dj["resolvedTier"], "Tier 2");
    EXPECT_FALSE(dj.contains("drivingPlatform"));
    EXPECT_FALSE(dj.contains("lockedTier"));
    TierDetermination dBack;
    ASSERT_TRUE(fromJson(dj, dBack));
    EXPECT_EQ(dBack, d);
    // Equal values must hash equally, or a decoded copy would not be found in a QSet or QHash
    // holding the original.
    EXPECT_EQ(qHash(dBack), qHash(d));

    // Each edit changes one field of a record known to be good, so a refusal has a single cause.
    // Optional fields may be null or missing; required ones such as note and determinedAt may not
    // be missing.
    const struct {
        const char* name;
        Json base;
        std::function<void(Json&)> edit;
        bool accepted;
    } cases[] = {
        {"null verifiedAt", a, [](Json& j) { j["verifiedAt"] = nullptr; }, true},
        {"fractional followers", a, [](Json& j) { j["followerCount"] = 1.5; }, false},
        {"platform by case name", a, [](Json& j) { j["platform"] = "xTwitter"; }, false},
        {"verified as text", a, [](Json& j) { j["isVerified"] = "yes"; }, false},
        {"no note", dj, [](Json& j) { j.erase("note"); }, false},
        {"lowercase tier", dj, [](Json& j) { j["resolvedTier"] = "tier 2"; }, false},
        {"locked tier", dj, [](Json& j) { j["lockedTier"] = "Tier 4"; }, true},
        {"no date", dj, [](Json& j) { j.erase("determinedAt"); }, false},
    };
    for (const auto& c : cases) {
        Json j = c.base;
        c.edit(j);
        // Only the account record has a "platform" key and no edit removes it, so its presence
        // tells which type to decode.
        const bool isAccount = j.contains("platform");
        bool ok = false;
        if (isAccount) {
            VerifiedAudienceAccount out;
            ok = fromJson(j, out).has_value();
        } else {
            TierDetermination out;
            ok = fromJson(j, out).has_value();
        }
        EXPECT_EQ(ok, c.accepted) << c.name;
    }
}

TEST(CreatorTier, StoreKeepsAccountsAndLockedTierAcrossARestart)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    {
        CreatorTierStore store(defaults);
        EXPECT_FALSE(store.lockedTier());
        store.saveAccount({QStringLiteral("a1"), AudiencePlatform::youtube, 5000, true, {}, {}});
        // Same id as before, so this replaces the first account: 7000 followers instead of 5000,
        // and two accounts in the end, not three.
        store.saveAccount({QStringLiteral("a1"), AudiencePlatform::youtube, 7000, true, {}, {}});
        store.saveAccount({QStringLiteral("a2"), AudiencePlatform::tiktok, 10, false, {}, {}});
        store.setLockedTier(CreatorTier::t3);
    }
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.creator.lockedTier.v1")), QStringLiteral("Tier 3"));
    CreatorTierStore reopened(defaults);
    ASSERT_EQ(reopened.accounts().size(), 2);
    EXPECT_EQ(reopened.accounts()[0].followerCount, 7000);
    EXPECT_EQ(reopened.lockedTier(), CreatorTier::t3);
    reopened.removeAccount(QStringLiteral("a2"));
    // Passing no tier removes the lock from the defaults as well, which the third store confirms.
    reopened.setLockedTier(std::nullopt);
    CreatorTierStore third(defaults);
    EXPECT_EQ(third.accounts().size(), 1);
    EXPECT_FALSE(third.lockedTier());

    defaults.setString(QStringLiteral("oryn.creator.lockedTier.v1"), QStringLiteral("Tier 9"));
    EXPECT_FALSE(CreatorTierStore(defaults).lockedTier());
    // An unknown tier reads as no lock, but loading must leave the stored text untouched.
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.creator.lockedTier.v1")), QStringLiteral("Tier 9"));
}

} // namespace
} // namespace oryn
