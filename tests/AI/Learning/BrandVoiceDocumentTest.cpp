/*
 * Turns brand voice documents and change entries into JSON and back, and checks which JSON the
 * decoder turns down. One filled-in sample document is the base. Each check alters a copy of it,
 * or of its JSON, in one place, so a failure points at that alteration. Nothing is stored here:
 * only the toJson and fromJson pairs and equality are at work.
 */
#include "AI/Learning/BrandVoiceDocument.h"
#include "Platform/Foundation/JsonCodec.h"

#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace oryn {
namespace {

BrandVoiceDocument document()
{
    BrandVoiceDocument d;
    d.id = QStringLiteral("doc-1");
    d.creatorID = QStringLiteral("creator");
    d.projectScope = BrandVoiceScope::projectSpecific;
    d.preferredTone = QStringLiteral("warm");
    d.doRules = {QStringLiteral("Open with a question"), QStringLiteral("Keep it short")};
    d.dontRules = {QStringLiteral("No jargon")};
    // The 250 ms are there for the round trip: a date written in whole seconds would come back as
    // 08:30:00.000 and no longer equal the original.
    d.updatedAt = QDateTime(QDate(2026, 5, 20), QTime(8, 30, 0, 250), Qt::UTC);
    d.version = 3;
    return d;
}

TEST(BrandVoiceDocument, RoundTripsWithoutItsOptionalKeysAndRejectsWhatItMust)
{
    const BrandVoiceDocument d = document();
    const Json j = toJson(d);
    EXPECT_FALSE(j.contains("approvalRecordID"));
    EXPECT_FALSE(j.contains("approvedAt"));
    EXPECT_EQ(j["projectScope"], "Project-specific override");
    BrandVoiceDocument back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, d);
    EXPECT_EQ(qHash(back), qHash(d));

    BrandVoiceDocument approved = d;
    approved.approvalRecordID = QStringLiteral("rec-1");
    approved.approvedAt = QDateTime(QDate(2026, 5, 21), QTime(9, 0), Qt::UTC);
    ASSERT_TRUE(fromJson(toJson(approved), back));
    EXPECT_EQ(back, approved);

    // Each entry spoils a single key in a fresh copy of JSON that has just decoded. "global" is
    // refused because the scope is stored as display text, such as "Project-specific override".
    const std::pair<const char*, std::function<void(Json&)>> spoils[] = {
        {"scope as case name", [](Json& x) { x["projectScope"] = "global"; }},
        {"no version", [](Json& x) { x.erase("version"); }},
        {"date that is not a date", [](Json& x) { x["updatedAt"] = "yesterday"; }},
        {"rules as text", [](Json& x) { x["doRules"] = "be nice"; }},
    };
    for (const auto& [name, spoil] : spoils) {
        Json x = j;
        spoil(x);
        EXPECT_FALSE(fromJson(x, back)) << name;
    }

    // Both lists hold the same two rules, so only their order can make the documents differ.
    BrandVoiceDocument reordered = d;
    std::swap(reordered.doRules[0], reordered.doRules[1]);
    EXPECT_NE(reordered, d);
}

TEST(BrandVoiceChange, RequiresItsApprovalRecord)
{
    BrandVoiceChange change{QStringLiteral("c1"),
                            QStringLiteral("doc-1"),
                            {QStringLiteral("preferredTone")},
                            QStringLiteral("{}"),
                            QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC),
                            QStringLiteral("rec-9")};
    Json j = toJson(change);
    BrandVoiceChange back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back.requestedAt, change.requestedAt);
    EXPECT_EQ(back.changedFields, change.changedFields);
    // Optional in a document, this key is required in a change entry.
    j.erase("approvalRecordID");
    EXPECT_FALSE(fromJson(j, back));
}

} // namespace
} // namespace oryn
