/*
 * Pins the JSON form of project events and analytics reports by writing values, reading them back
 * and comparing the two. Enumerations are stored as their display labels, so changing a label also
 * changes the stored format. Optional numbers are left out when unset, whereas a missing required
 * key makes the whole read fail.
 */
#include "App/Launch/ProjectAnalytics.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Fills the required fields but leaves the delivery speed and quality score unset; the tests on
// optionals depend on that. Nested values are given by position, so reordering those members would
// change what the sample means.
ProjectAnalyticsReport sampleReport()
{
    ProjectAnalyticsReport r;
    r.id = QStringLiteral("r1");
    r.projectID = QStringLiteral("p1");
    r.projectName = QStringLiteral("Launch Film");
    r.generatedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC);
    r.completionPercent = 72.5;
    r.revisionCount = 3;
    r.revisionRoundsIncluded = 2;
    r.usedExtraRevisions = true;
    r.contentTypeSummary = {QStringLiteral("YouTube"), QStringLiteral("Vlog"), 12.5, true, true, false, true};
    r.publishingReadiness = {false, {QStringLiteral("Thumbnail")}, 80};
    r.improvementSignals = {{QStringLiteral("s1"), QStringLiteral("Pacing"), QStringLiteral("Slow intro"),
                             QStringLiteral("Cut the first 8 s"), SignalPriority::high}};
    r.qualityTrend = AnalyticsTrend::noData;
    r.deliveryTrend = AnalyticsTrend::improving;
    return r;
}

TEST(ProjectAnalytics, EventKindsInOrderWrittenAsTheirLabels)
{
    const auto kinds = allCases<ProjectEventKind>();
    // The size and both ends are pinned, so adding a kind or moving the first or last one shows up
    // here.
    ASSERT_EQ(kinds.size(), 11);
    EXPECT_EQ(kinds.front(), ProjectEventKind::briefCreated);
    EXPECT_EQ(kinds.back(), ProjectEventKind::archived);
    ProjectEvent event{QStringLiteral("e1"),
                       ProjectEventKind::deliveryPacked,
                       QStringLiteral("p1"),
                       QDateTime(QDate(2026, 3, 1), QTime(9, 30), Qt::UTC),
                       {{QStringLiteral("by"), QStringLiteral("ana")}}};
    const Json j = toJson(event);
    // Comparing the dumped text also fixes the key order and time format, which a comparison of
    // parsed values would miss. The kind appears as "Delivery Pack Created", not as its case name.
    EXPECT_EQ(j.dump(),
              R"({"id":"e1","kind":"Delivery Pack Created","projectID":"p1",)"
              R"("timestamp":"2026-03-01T09:30:00Z","metadata":{"by":"ana"}})");
    ProjectEvent back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, event);
}

TEST(ProjectAnalytics, ReportOptionalsAreLeftOutAndReadBackFromMissingOrNull)
{
    const ProjectAnalyticsReport report = sampleReport();
    Json j = toJson(report);
    EXPECT_FALSE(j.contains("deliverySpeedDays"));
    EXPECT_FALSE(j.contains("contentQualityScore"));
    EXPECT_EQ(j["qualityTrend"], "No Data");
    ProjectAnalyticsReport back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, report);
    // An explicit null must read the same as an absent key: both leave the optional empty.
    j["deliverySpeedDays"] = nullptr;
    j["contentQualityScore"] = nullptr;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_FALSE(back.deliverySpeedDays.has_value());
    EXPECT_FALSE(back.contentQualityScore.has_value());
    ProjectAnalyticsReport withBoth = report;
    withBoth.deliverySpeedDays = 4.5;
    withBoth.contentQualityScore = 88;
    ASSERT_TRUE(fromJson(toJson(withBoth), back));
    EXPECT_EQ(back, withBoth);
}

TEST(ProjectAnalytics, MissingRequiredKeysAndCaseNamesFailToRead)
{
    const Json good = toJson(sampleReport());
    // The keys cover different shapes: a string, a flag, an object, an array and an enumeration
    // label. Each is erased from a fresh copy, so exactly one is missing at a time.
    for (const char* key : {"id", "usedExtraRevisions", "contentTypeSummary", "improvementSignals", "deliveryTrend"}) {
        Json j = good;
        j.erase(key);
        ProjectAnalyticsReport out;
        EXPECT_FALSE(fromJson(j, out)) << key;
    }
    Json caseName = good;
    // The written form is "No Data"; the case name must not be accepted as an alternative.
    caseName["qualityTrend"] = "noData";
    ProjectAnalyticsReport out;
    EXPECT_FALSE(fromJson(caseName, out));
    ProjectEvent valid{QStringLiteral("e"),
                       ProjectEventKind::exported,
                       QStringLiteral("p"),
                       QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC),
                       {}};
    Json event = toJson(valid);
    ProjectEvent e;
    // Reading the untouched event first shows that the later failure comes from the changed kind
    // alone.
    ASSERT_TRUE(fromJson(event, e));
    event["kind"] = "deliveryPacked";
    EXPECT_FALSE(fromJson(event, e));
}

} // namespace
} // namespace oryn
