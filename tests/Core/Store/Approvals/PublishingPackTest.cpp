/*
 * Takes publishing packs through their JSON form and through the approval that clears them for
 * upload. The pack store asks through a requester made from the approval center and keeps the id
 * of the record it gets. The answer travels the other way: the center is approved or rejected
 * directly, and the follow link carries that decision back into the pack. A pack is therefore
 * cleared by a decision in the center and not by a call on the store.
 */
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Store/Approvals/PublishingPackApprovals.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The id is built from the platform, so assets in one pack have different ids only if their
// platforms differ.
PublishingAsset asset(PublishPlatform platform)
{
    PublishingAsset a;
    a.id = QStringLiteral("A-") + rawValue(platform);
    a.platform = platform;
    a.title = QStringLiteral("Launch");
    a.tags = {QStringLiteral("launch"), QStringLiteral("film")};
    return a;
}

TEST(PublishingPack, TheFormLeavesOutAbsentApprovalAndRefusesUnknownTexts)
{
    PublishingPack pack;
    pack.id = QStringLiteral("P");
    pack.projectName = QStringLiteral("Film");
    pack.assets = {asset(PublishPlatform::youtubeShort), asset(PublishPlatform::xTwitter)};
    // A fixed time in whole seconds keeps the JSON independent of the machine's clock.
    pack.generatedAt = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000, Qt::UTC);
    const Json j = toJson(pack);
    EXPECT_FALSE(j.contains("approvalRecordID"));
    EXPECT_FALSE(j.contains("approvedAt"));
    EXPECT_EQ(j["assets"][0]["platform"], "YouTube Shorts");
    PublishingPack back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back.assets, pack.assets);
    EXPECT_FALSE(back.approvedAt);
    // Texts must match exactly: a wrong case, as in "approved" or "x (twitter)", or a missing last
    // letter, as in "YouTube Short", is refused. The path into asset 1 shows that assets after the
    // first are checked too.
    for (const auto& [path, text] :
         {std::pair{"/status", "approved"}, std::pair{"/status", "Pending approval"},
          std::pair{"/assets/0/platform", "YouTube Short"}, std::pair{"/assets/1/platform", "x (twitter)"}}) {
        // Each case spoils a new copy of the valid form, so just one text is wrong at a time.
        Json bad = j;
        bad[Json::json_pointer(path)] = text;
        EXPECT_FALSE(fromJson(bad, back)) << path << " " << text;
    }
    PublishingAsset other = pack.assets[0];
    other.tags[1] = QStringLiteral("movie");
    EXPECT_NE(other, pack.assets[0]);
    // Asserted before front and back are read, as both need a list that is not empty. The order of
    // the cases is checked as well as their number.
    ASSERT_EQ(EnumTraits<PublishPlatform>::cases.size(), 7u);
    EXPECT_EQ(EnumTraits<PublishPlatform>::cases.front().value, PublishPlatform::youtube);
    EXPECT_EQ(EnumTraits<PublishPlatform>::cases.back().value, PublishPlatform::xTwitter);
}

// The center comes last, so it is destroyed first, while the defaults, clock and log it points to
// still exist.
struct Fixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(20, 0), Qt::UTC);
    ActivityCenter activity{[this] { return now; }};
    std::unique_ptr<ApprovalCenter> center;

    Fixture()
    {
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.now = [this] { return now; };
        deps.signedInUserId = [] { return std::optional<QString>(QStringLiteral("u1")); };
        deps.activity = &activity;
        center = std::make_unique<ApprovalCenter>(std::move(deps));
    }
};

TEST(PublishingPack, APackClearsForUploadOnlyOnceItsPublishApprovalIsGiven)
{
    Fixture f;
    PublishingPackStore packs(f.defaults, PublishingPackApprovals::requester(*f.center), [&] { return f.now; });
    // This is the one call that gets both the center and the packs. It has to come before the
    // first decision, since the pack must change as soon as the center approves or rejects.
    PublishingPackApprovals::follow(*f.center, packs);
    const QString id =
        packs.add(QStringLiteral("Film"), {asset(PublishPlatform::youtube), asset(PublishPlatform::tiktok)});
    EXPECT_EQ(packs.pack(id)->status, PublishingPackStatus::draft);
    EXPECT_FALSE(packs.isCleared(id));

    ASSERT_TRUE(packs.requestApproval(id));
    // The first call already moved the pack to pending, so asking twice cannot make a second
    // record for it.
    EXPECT_FALSE(packs.requestApproval(id)) << "only a draft asks";
    // A copy, so the record id found here stays usable after the pack changes.
    const PublishingPack pending = *packs.pack(id);
    EXPECT_EQ(pending.status, PublishingPackStatus::pendingApproval);
    ASSERT_TRUE(pending.approvalRecordID);
    const auto record = f.center->record(*pending.approvalRecordID);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, ApprovalKind::publish);
    // The detail lists the platform names in the order of the pack's assets.
    EXPECT_EQ(record->detail, QStringLiteral("YouTube, TikTok"));
    EXPECT_FALSE(packs.isCleared(id));

    f.now = f.now.addSecs(60);
    ASSERT_TRUE(f.center->approve(record->id));
    EXPECT_EQ(packs.pack(id)->status, PublishingPackStatus::approved);
    // The time of approval comes from the moved clock, 20:01, and not from the time of the
    // request.
    EXPECT_EQ(packs.pack(id)->approvedAt, f.now);
    EXPECT_TRUE(packs.isCleared(id));

    // A rejected request sends the pack back to draft, ready to ask again.
    const QString second = packs.add(QStringLiteral("Teaser"), {asset(PublishPlatform::linkedin)});
    ASSERT_TRUE(packs.requestApproval(second));
    ASSERT_TRUE(f.center->reject(*packs.pack(second)->approvalRecordID));
    EXPECT_EQ(packs.pack(second)->status, PublishingPackStatus::draft);
    // The old record id is dropped along with the status, so the draft no longer points to a
    // request that was turned down.
    EXPECT_FALSE(packs.pack(second)->approvalRecordID);

    // The packs persist.
    PublishingPackStore again(f.defaults, {});
    // This store has no requester, which is enough for reading saved packs. Both packs load,
    // including the one that went back to draft.
    ASSERT_EQ(again.packs().size(), 2);
    EXPECT_EQ(again.pack(id)->status, PublishingPackStatus::approved);
    EXPECT_EQ(again.pack(id)->approvedAt, f.now);
}

} // namespace
} // namespace oryn
