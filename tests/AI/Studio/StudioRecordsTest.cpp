/*
 * Pins down the stored form of the studio's record types: the exact enumeration labels, the keys a
 * reader insists on, and equality and hashing. Records are written to JSON, read back and
 * compared, then read again with one key removed or one label changed to show that the reader
 * refuses them. A short check at the end covers the change notice of the security store.
 */
#include "AI/Studio/PremiumWorkflowComposer.h"
#include "AI/Studio/SecurityCenterStore.h"
#include "Core/Models/Generative/BrandStylePack.h"
#include "Core/Models/Generative/GenerativeBRollRequest.h"
#include "Core/Models/Generative/GenerativeStatus.h"
#include "Core/Models/Generative/TitleMotionTemplate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Reports only whether reading succeeded. Callers compare `back` with the original themselves,
// since a reader could accept the JSON and still lose a field.
template <class T>
bool roundTrips(const T& value, T& back)
{
    return bool(fromJson(toJson(value), back));
}

TEST(StudioRecords, ReadsEnumerationsOnlyByTheirExactLabels)
{
    // The label ends in the single ellipsis character. Three dots do not match it, and neither
    // does the enumerator's own name.
    EXPECT_EQ(enumFromRaw<GenerativeStatus>(QStringView(u"Generating\u2026")), GenerativeStatus::generating);
    EXPECT_FALSE(enumFromRaw<GenerativeStatus>(QStringView(u"Generating...")));
    EXPECT_FALSE(enumFromRaw<GenerativeStatus>(QStringView(u"generating")));
    EXPECT_EQ(enumFromRaw<GenerativeBRollRequest::GenerativeAspectRatio>(QStringView(u"2.35:1")),
              GenerativeBRollRequest::GenerativeAspectRatio::cinematic);
    EXPECT_FALSE(enumFromRaw<GenerativeBRollRequest::GenerativeAspectRatio>(QStringView(u"2.39:1")));
    EXPECT_EQ(enumFromRaw<TitleMotionTemplate>(QStringView(u"Handwritten")), TitleMotionTemplate::handWritten);
    EXPECT_FALSE(enumFromRaw<TitleMotionTemplate>(QStringView(u"HandWritten")));
    EXPECT_EQ(allCases<TitleMotionTemplate>().size(), 12);
    // The first and last entries fix the order of the lists as well as their content.
    EXPECT_EQ(allCases<WorkflowCategory>().first(), WorkflowCategory::colorGrade);
    EXPECT_EQ(rawValue(WorkflowCategory::pacing), u"Pacing & Rhythm");
    EXPECT_EQ(allCases<SecurityArea>().last(), SecurityArea::learningPipeline);

    BrandStylePack a;
    a.id = QStringLiteral("p");
    // Zero and negative zero compare equal but differ in their bits, so a hash over the raw bytes
    // would break the rule that equal values hash alike.
    a.titleFontSize = 0.0;
    BrandStylePack b = a;
    b.titleFontSize = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Even a null string, once assigned, makes the pack differ from one whose preset was never
    // set.
    b.colorGradePresetID = QString();
    EXPECT_NE(a, b);
}

TEST(StudioRecords, RoundTripsWorkflowTemplatesAndRefusesMissingKeys)
{
    PremiumWorkflowTemplate t;
    t.id = QStringLiteral("t");
    t.name = QStringLiteral("Hook first");
    t.description = QStringLiteral("Open strong");
    t.category = WorkflowCategory::hook;
    t.steps = {{QStringLiteral("s1"), 1, QStringLiteral("Pick"), QStringLiteral("Pick the hook"), std::nullopt, false}};
    t.estimatedMinutes = 12;
    t.version = QStringLiteral("1");
    const Json j = toJson(t);
    // Unset optional values are left out of the JSON altogether, not written as null.
    EXPECT_FALSE(j.contains("cloudMetadataEndpoint"));
    EXPECT_FALSE(j.contains("fetchedAt"));
    EXPECT_FALSE(j.at("steps")[0].contains("aiAction"));
    PremiumWorkflowTemplate back;
    ASSERT_TRUE(roundTrips(t, back));
    EXPECT_EQ(back, t);
    for (const char* key : {"localOnly", "version"}) {
        // Copied afresh on each pass, so exactly one key is missing at a time.
        Json broken = j;
        broken.erase(key);
        EXPECT_FALSE(fromJson(broken, back)) << key;
    }
    // A fault inside one step must make the whole template fail, not just drop that step.
    Json badStep = j;
    badStep["steps"][0].erase("isOptional");
    EXPECT_FALSE(fromJson(badStep, back));
    PremiumWorkflowTemplate other = t;
    other.steps[0].instruction = QStringLiteral("Pick another hook");
    EXPECT_NE(other, t);
}

TEST(StudioRecords, RoundTripsSecurityReportsAndRefusesUnknownStatus)
{
    SecurityReport r;
    r.id = QStringLiteral("r");
    r.generatedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000LL, Qt::UTC);
    r.overallStatus = SecurityCheckStatus::warning;
    r.threatSummary = QStringLiteral("None");
    SecurityReport back;
    ASSERT_TRUE(roundTrips(r, back));
    EXPECT_TRUE(back.checks.isEmpty() && back.recommendedActions.isEmpty());
    EXPECT_EQ(back.generatedAt, r.generatedAt);
    Json j = toJson(r);
    j.erase("threatSummary");
    EXPECT_FALSE(fromJson(j, back));
    SecurityCheckResult c{QStringLiteral("c"), SecurityArea::dataLeakage, QStringLiteral("t"),
                          QStringLiteral("d"), SecurityCheckStatus::pass, QStringLiteral("none"),
                          r.generatedAt};
    Json cj = toJson(c);
    // This is the enumerator's name, not its stored label, so the whole result is refused.
    cj["status"] = "pass";
    SecurityCheckResult cback;
    EXPECT_FALSE(fromJson(cj, cback));

    SecurityCenterStore store;
    int notices = 0;
    // Connected before the report is set; the count then shows that one call gives exactly one
    // notice.
    QObject::connect(&store, &SecurityCenterStore::changed, [&] { ++notices; });
    store.setLatestReport(r);
    EXPECT_TRUE(store.latestReport().has_value());
    EXPECT_EQ(notices, 1);
}

} // namespace
} // namespace oryn
