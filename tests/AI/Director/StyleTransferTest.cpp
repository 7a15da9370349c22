/*
 * Follows a channel's style data through two conversions, then checks the request record that
 * carries it. StyleDNASnapshot::from condenses raw measurements into labels and rates, and
 * StyleTransferParameterMap turns that digest into a production style, a platform and a parameter
 * table. Both steps start from one neutral base with a few fields changed, so a result can be tied
 * to its input. The last test sends a request through JSON, first with its optional fields absent
 * and then with them filled.
 */
#include "AI/Director/StyleDNASnapshot.h"
#include "AI/Director/StyleTransferParameterMap.h"
#include "AI/Director/StyleTransferRequest.h"

#include "Core/CreatorStyle/RemoteStyleDNA.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using S = ProductionStyle;

// The neutral starting point: pacing, warmth, music and title cards lie inside the thresholds
// tested below, so unchanged it gives "moderate", "neutral" and "minimal". Changing a value here
// can shift rows that do not set that field themselves.
RemoteStyleDNA baseDNA()
{
    RemoteStyleDNA dna;
    dna.channelName = QStringLiteral("Velara Studio");
    dna.hookTargetSeconds = 5;
    dna.chapterDensityTarget = 4;
    dna.captionDensity = QStringLiteral("most");
    dna.formatDistribution = {0.2, 0.5, 0.3};
    dna.thumbnailStyle = QStringLiteral("face-closeup");
    dna.engagementRate = 0.06;
    dna.pacingMultiplier = 1.0;
    dna.avgCutLengthSeconds = 6;
    dna.colorWarmth = 0.5;
    dna.contrastLevel = 0.5;
    dna.musicPresence = 0.4;
    dna.brollFrequency = 0.8;
    dna.titleCardFrequency = 0.2;
    return dna;
}

TEST(StyleTransfer, TheSnapshotDigestsTheChannelsDNA)
{
    // change edits the base before conversion and check looks only at the fields that the edit
    // should move.
    struct Row {
        const char* name;
        std::function<void(RemoteStyleDNA&)> change;
        std::function<void(const StyleDNASnapshot&)> check;
    };
    // The rows sit on and just beside the limits. Pacing 1.3 and 0.7 are still moderate, 1.31 and
    // 0.69 are not; warmth 0.6 and 0.4 are neither warm nor cool. Caption words are
    // case-sensitive: "always" gives 1.0, but "Always" is not recognised and drops to 0.1. A cut
    // length of 0 gives the default rate of 8 rather than a division by zero.
    const QList<Row> rows{
        {"no cut length", [](RemoteStyleDNA& d) { d.avgCutLengthSeconds = 0; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.avgCutRatePerMinute, 8); }},
        {"four-second cuts", [](RemoteStyleDNA& d) { d.avgCutLengthSeconds = 4; },
         [](const StyleDNASnapshot& s) {
             // 60 seconds / 4 seconds per cut = 15 cuts per minute.
             EXPECT_EQ(s.avgCutRatePerMinute, 15);
             EXPECT_EQ(s.transitionStyle, QStringLiteral("cut_heavy"));
         }},
        {"title cards", [](RemoteStyleDNA& d) { d.titleCardFrequency = 0.6; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.transitionStyle, QStringLiteral("motion_graphics")); }},
        {"music", [](RemoteStyleDNA& d) { d.musicPresence = 0.8; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.transitionStyle, QStringLiteral("dissolve_mix")); }},
        {"plain", [](RemoteStyleDNA&) {},
         [](const StyleDNASnapshot& s) {
             // With no cut, title card or music limit crossed, the transition style ends at its
             // last choice.
             EXPECT_EQ(s.transitionStyle, QStringLiteral("minimal"));
             EXPECT_EQ(s.colorTemperature, QStringLiteral("neutral"));
             EXPECT_EQ(s.pacingProfile, QStringLiteral("moderate"));
             // The caption word "most" becomes 0.75 on a scale where "some" is 0.4 and "always"
             // 1.0.
             EXPECT_EQ(s.captionDensity, 0.75);
             EXPECT_EQ(s.introStyleSeconds, 7);
             EXPECT_EQ(s.chapterDensity, 4);
             EXPECT_EQ(s.formatDistribution, (QMap<QString, double>{{"short", 0.2}, {"standard", 0.5}, {"long", 0.3}}));
         }},
        {"Always", [](RemoteStyleDNA& d) { d.captionDensity = QStringLiteral("Always"); },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.captionDensity, 0.1); }},
        {"always", [](RemoteStyleDNA& d) { d.captionDensity = QStringLiteral("always"); },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.captionDensity, 1.0); }},
        {"some", [](RemoteStyleDNA& d) { d.captionDensity = QStringLiteral("some"); },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.captionDensity, 0.4); }},
        {"pace 1.3", [](RemoteStyleDNA& d) { d.pacingMultiplier = 1.3; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.pacingProfile, QStringLiteral("moderate")); }},
        {"pace 0.7", [](RemoteStyleDNA& d) { d.pacingMultiplier = 0.7; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.pacingProfile, QStringLiteral("moderate")); }},
        {"pace 1.31", [](RemoteStyleDNA& d) { d.pacingMultiplier = 1.31; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.pacingProfile, QStringLiteral("rapid_fire")); }},
        {"pace 0.69", [](RemoteStyleDNA& d) { d.pacingMultiplier = 0.69; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.pacingProfile, QStringLiteral("slow_cinema")); }},
        {"warmth 0.6 with contrast",
         [](RemoteStyleDNA& d) {
             // 0.6 on its own is not yet warm, so the high contrast decides and the label becomes
             // "cinematic".
             d.colorWarmth = 0.6;
             d.contrastLevel = 0.7;
         },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.colorTemperature, QStringLiteral("cinematic")); }},
        {"warmth 0.4", [](RemoteStyleDNA& d) { d.colorWarmth = 0.4; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.colorTemperature, QStringLiteral("neutral")); }},
        {"warm", [](RemoteStyleDNA& d) { d.colorWarmth = 0.61; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.colorTemperature, QStringLiteral("warm")); }},
        {"cool", [](RemoteStyleDNA& d) { d.colorWarmth = 0.39; },
         [](const StyleDNASnapshot& s) { EXPECT_EQ(s.colorTemperature, QStringLiteral("cool")); }},
        {"not a number",
         [](RemoteStyleDNA& d) {
             // Comparisons with NaN are false, so a rule written the wrong way round could let it
             // through. Each field must end at the same fallback as missing or neutral data.
             const double nan = std::numeric_limits<double>::quiet_NaN();
             d.avgCutLengthSeconds = d.pacingMultiplier = d.colorWarmth = d.contrastLevel = d.musicPresence =
                 d.titleCardFrequency = nan;
         },
         [](const StyleDNASnapshot& s) {
             EXPECT_EQ(s.avgCutRatePerMinute, 8);
             EXPECT_EQ(s.transitionStyle, QStringLiteral("minimal"));
             EXPECT_EQ(s.colorTemperature, QStringLiteral("neutral"));
             EXPECT_EQ(s.pacingProfile, QStringLiteral("moderate"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new base for each row keeps one row's change from leaking into the next.
        RemoteStyleDNA dna = baseDNA();
        row.change(dna);
        row.check(StyleDNASnapshot::from(dna));
    }
}

TEST(StyleTransfer, TheProductionStyleIsTheFirstRuleThatHolds)
{
    // Each row sets the five inputs the rules look at, then names the style and the platform
    // expected from them.
    struct Row {
        const char* name;
        double shortShare;
        double pacing;
        double broll;
        const char* captions;
        qint64 chapters;
        S style;
        const char* platform;
    };
    // Rows that satisfy several rules fix the order. The first is slow, has B-roll and has
    // captions with chapters, yet its short share of 0.6 wins. The rapid row would also pass as
    // educational, but pace is asked first. Others mark limits: a short share of 0.5 is not
    // enough, B-roll must exceed 1 for documentary, and captions need 3 chapters, not 2.
    const QList<Row> rows{
        {"mostly short", 0.6, 0.5, 2, "always", 5, S::viralShort, "shorts"},
        {"half short", 0.5, 1.0, 0, "some", 0, S::custom, "youtube"},
        {"slow with B-roll 1", 0.1, 0.6, 1, "some", 0, S::cinematic, "youtube"},
        {"slow with more B-roll", 0.1, 0.6, 1.5, "some", 0, S::documentary, "youtube"},
        {"rapid", 0.1, 1.5, 0, "always", 5, S::viralShort, "youtube"},
        {"captions and chapters", 0.1, 1.0, 0, "most", 3, S::educational, "youtube"},
        {"captions, few chapters", 0.1, 1.0, 0, "most", 2, S::custom, "youtube"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RemoteStyleDNA dna = baseDNA();
        dna.formatDistribution.shortPct = row.shortShare;
        dna.pacingMultiplier = row.pacing;
        dna.brollFrequency = row.broll;
        dna.captionDensity = QString::fromLatin1(row.captions);
        dna.chapterDensityTarget = row.chapters;
        // The rules see only the digest, so these inputs count in their condensed form, for
        // example pacing 0.6 as "slow_cinema".
        const StyleDNASnapshot snapshot = StyleDNASnapshot::from(dna);
        EXPECT_EQ(StyleTransferParameterMap::mapToProductionStyle(snapshot), row.style);
        const auto parameters = StyleTransferParameterMap::extractAllParameters(snapshot);
        // The table has the same 16 entries whatever the style; a setting that is off is still
        // listed.
        EXPECT_EQ(parameters.size(), 16);
        // The platform follows the short share alone: the rapid row is viralShort like the first,
        // but with a share of 0.1 it goes to youtube.
        EXPECT_EQ(parameters.value(QStringLiteral("targetPlatform")), CodableValue(QString::fromLatin1(row.platform)));
        EXPECT_EQ(parameters.value(QStringLiteral("productionStyle")), CodableValue(rawValue(row.style)));
    }
    const auto parameters = StyleTransferParameterMap::extractAllParameters(StyleDNASnapshot::from(baseDNA()));
    EXPECT_EQ(parameters.value(QStringLiteral("captionEnabled")), CodableValue(true));
    EXPECT_EQ(parameters.value(QStringLiteral("brollEnabled")), CodableValue(true));
    // The base cuts every 6 seconds, so 60 / 6 = 10. It is compared as a double, which is how the
    // rate is stored.
    EXPECT_EQ(parameters.value(QStringLiteral("avgCutRatePerMinute")), CodableValue(10.0));
    EXPECT_EQ(parameters.value(QStringLiteral("thumbnailStyle")), CodableValue(QStringLiteral("face-closeup")));

    // A digest read back without a short share skips the first rule.
    Json written = toJson(StyleDNASnapshot::from(baseDNA()));
    written["formatDistribution"].erase("short");
    // Forces the pace rule to match. Youtube together with viralShort then shows that the style
    // came from pace and not from the short share.
    written["pacingProfile"] = "rapid_fire";
    StyleDNASnapshot read;
    ASSERT_TRUE(fromJson(written, read));
    EXPECT_EQ(StyleTransferParameterMap::targetPlatform(read), TargetPlatform::youtube);
    EXPECT_EQ(StyleTransferParameterMap::mapToProductionStyle(read), S::viralShort);
    // A missing share inside the distribution is tolerated, but a missing field of the digest
    // itself makes the read fail.
    written.erase("thumbnailStyle");
    EXPECT_FALSE(fromJson(written, read));
}

TEST(StyleTransfer, RequestsLeaveOutWhatTheyDoNotHave)
{
    StyleTransferRequest request;
    request.id = QStringLiteral("r1");
    request.sourceURL = QStringLiteral("https://youtu.be/x");
    request.targetProjectID = QStringLiteral("default");
    // The odd 123 milliseconds are deliberate input for the round trip: a format that kept whole
    // seconds would fail the equality check below.
    request.requestedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    request.status = StyleTransferStatus::fetchingStyle;
    Json written = toJson(request);
    EXPECT_EQ(written["status"], "fetching_style");
    // Unset optional fields must leave no key behind, not even one holding null.
    for (const char* key : {"styleDNA", "productionPlanID", "completedAt", "error"})
        EXPECT_FALSE(written.contains(key)) << key;
    StyleTransferRequest back;
    ASSERT_TRUE(fromJson(written, back));
    EXPECT_EQ(back, request);

    // Now the optional fields are filled and read into the same object, so the reader must
    // overwrite what the first round left there.
    request.styleDNA = StyleDNASnapshot::from(baseDNA());
    request.productionPlanID = QStringLiteral("prod_abc");
    request.completedAt = request.requestedAt.addSecs(5);
    request.error = QStringLiteral("x");
    ASSERT_TRUE(fromJson(toJson(request), back));
    EXPECT_EQ(back, request);

    // written still holds the short form from above, which was readable, so the missing status is
    // the only cause of the refusal.
    written.erase("status");
    EXPECT_FALSE(fromJson(written, back));
    written = toJson(request);
    // Unlike an unknown caption word, which falls back to 0.1, an unknown status makes the whole
    // read fail.
    written["status"] = "Completed";
    EXPECT_FALSE(fromJson(written, back));
}

} // namespace
} // namespace oryn
