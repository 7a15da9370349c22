/*
 * Reduces a channel's style DNA to a compact snapshot, then derives a production style, a target
 * platform and a flat parameter map from it. StyleDNASnapshot::from turns raw measures into
 * numbers and fixed words, and the rules in StyleTransferParameterMap compare those same words, so
 * a changed spelling has to change in both places. The JSON functions hand the snapshot and the
 * transfer request to RecordJson. No state is kept between calls.
 */
#include "AI/Director/StyleDNASnapshot.h"
#include "AI/Director/StyleTransferParameterMap.h"
#include "AI/Director/StyleTransferRequest.h"

#include "Core/CreatorStyle/RemoteStyleDNA.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

namespace oryn {

namespace {

// Exact, case-sensitive match; any other word, an empty one included, counts as 0.1. That is below
// the 0.3 that enables captions, while "some" (0.4) enables them without reaching the 0.6 of the
// educational rule.
double captionDensityOf(const QString& word)
{
    if (word == QLatin1String("always"))
        return 1.0;
    if (word == QLatin1String("most"))
        return 0.75;
    if (word == QLatin1String("some"))
        return 0.4;
    return 0.1;
}

bool mostlyShort(const StyleDNASnapshot& snapshot)
{
    // The key can be absent from a snapshot that did not come from from(); it then counts as not
    // mostly short. A share of exactly 0.5 does not pass either.
    const auto it = snapshot.formatDistribution.constFind(QStringLiteral("short"));
    return it != snapshot.formatDistribution.cend() && *it > 0.5;
}

} // namespace

StyleDNASnapshot StyleDNASnapshot::from(const RemoteStyleDNA& dna)
{
    StyleDNASnapshot s;
    s.channelName = dna.channelName;
    s.hookTargetSeconds = dna.hookTargetSeconds;
    // Seconds per cut become cuts per minute: 4 s gives 15. The test above 0 also prevents a
    // division by zero, and the fallback of 8 stays under the cut_heavy limit below.
    s.avgCutRatePerMinute = dna.avgCutLengthSeconds > 0 ? 60 / dna.avgCutLengthSeconds : 8;
    s.captionDensity = captionDensityOf(dna.captionDensity);
    s.brollFrequency = dna.brollFrequency;
    // The first match wins, so frequent title cards outrank fast cutting. This reads the rate set
    // above and must follow it: 4 s cuts (15 per minute) are cut_heavy, 5 s cuts (exactly 12) are
    // not.
    s.transitionStyle = dna.titleCardFrequency > 0.5 ? QStringLiteral("motion_graphics")
        : s.avgCutRatePerMinute > 12                 ? QStringLiteral("cut_heavy")
        : dna.musicPresence > 0.7                    ? QStringLiteral("dissolve_mix")
                                                     : QStringLiteral("minimal");
    // Contrast matters only when warmth is neither above 0.6 nor below 0.4; a warmth of 0.5 with
    // contrast 0.7 gives cinematic.
    s.colorTemperature = dna.colorWarmth > 0.6 ? QStringLiteral("warm")
        : dna.colorWarmth < 0.4                ? QStringLiteral("cool")
        : dna.contrastLevel > 0.6              ? QStringLiteral("cinematic")
                                               : QStringLiteral("neutral");
    // Both limits are exclusive: multipliers of exactly 0.7 and 1.3 are moderate.
    s.pacingProfile = dna.pacingMultiplier > 1.3 ? QStringLiteral("rapid_fire")
        : dna.pacingMultiplier < 0.7             ? QStringLiteral("slow_cinema")
                                                 : QStringLiteral("moderate");
    s.musicIntensity = dna.musicPresence;
    s.introStyleSeconds = dna.hookTargetSeconds + 2;
    s.chapterDensity = static_cast<double>(dna.chapterDensityTarget);
    s.engagementRate = dna.engagementRate;
    s.thumbnailStyle = dna.thumbnailStyle;
    s.formatDistribution = {{QStringLiteral("short"), dna.formatDistribution.shortPct},
                            {QStringLiteral("standard"), dna.formatDistribution.midPct},
                            {QStringLiteral("long"), dna.formatDistribution.longPct}};
    return s;
}

Json toJson(const StyleDNASnapshot& snapshot)
{
    return RecordJson::write(snapshot);
}

JsonStatus fromJson(const Json& j, StyleDNASnapshot& out)
{
    // Read into a local first, so a failed read leaves the caller's snapshot as it was.
    StyleDNASnapshot snapshot;
    if (auto status = RecordJson::read(j, snapshot); !status)
        return status;
    out = std::move(snapshot);
    return {};
}

// Ties each JSON key to its member; the two dates go through ReferenceDateSeconds to be stored as
// seconds.
constexpr auto recordFields(std::type_identity<StyleTransferRequest>)
{
    using S = StyleTransferRequest;
    return std::tuple{field("id", &S::id),
                      field("sourceURL", &S::sourceURL),
                      field("targetProjectID", &S::targetProjectID),
                      fieldAs<ReferenceDateSeconds>("requestedAt", &S::requestedAt),
                      field("status", &S::status),
                      field("styleDNA", &S::styleDNA),
                      field("productionPlanID", &S::productionPlanID),
                      fieldAs<ReferenceDateSeconds>("completedAt", &S::completedAt),
                      field("error", &S::error)};
}

Json toJson(const StyleTransferRequest& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, StyleTransferRequest& out)
{
    return RecordJson::read(j, out);
}

namespace StyleTransferParameterMap {

ProductionStyle mapToProductionStyle(const StyleDNASnapshot& snapshot)
{
    // Tested before pacing, so a channel with 60 % shorts is a viral short even when its pacing is
    // slow_cinema.
    if (mostlyShort(snapshot))
        return ProductionStyle::viralShort;
    if (snapshot.pacingProfile == QLatin1String("slow_cinema"))
        return snapshot.brollFrequency > 1 ? ProductionStyle::documentary : ProductionStyle::cinematic;
    if (snapshot.pacingProfile == QLatin1String("rapid_fire"))
        return ProductionStyle::viralShort;
    if (snapshot.captionDensity > 0.6 && snapshot.chapterDensity > 2)
        return ProductionStyle::educational;
    return ProductionStyle::custom;
}

TargetPlatform targetPlatform(const StyleDNASnapshot& snapshot)
{
    return mostlyShort(snapshot) ? TargetPlatform::shorts : TargetPlatform::youtube;
}

QMap<QString, CodableValue> extractAllParameters(const StyleDNASnapshot& s)
{
    // The two enabled flags and the last two entries are worked out here rather than stored in the
    // snapshot. A B-roll frequency of exactly 0.5 leaves B-roll off.
    return {
        {QStringLiteral("hookTargetSeconds"), s.hookTargetSeconds},
        {QStringLiteral("avgCutRatePerMinute"), s.avgCutRatePerMinute},
        {QStringLiteral("captionDensity"), s.captionDensity},
        {QStringLiteral("captionEnabled"), s.captionDensity > 0.3},
        {QStringLiteral("brollFrequency"), s.brollFrequency},
        {QStringLiteral("brollEnabled"), s.brollFrequency > 0.5},
        {QStringLiteral("transitionStyle"), s.transitionStyle},
        {QStringLiteral("colorTemperature"), s.colorTemperature},
        {QStringLiteral("pacingProfile"), s.pacingProfile},
        {QStringLiteral("musicIntensity"), s.musicIntensity},
        {QStringLiteral("introStyleSeconds"), s.introStyleSeconds},
        {QStringLiteral("chapterDensity"), s.chapterDensity},
        {QStringLiteral("engagementRate"), s.engagementRate},
        {QStringLiteral("thumbnailStyle"), s.thumbnailStyle},
        {QStringLiteral("productionStyle"), rawValue(mapToProductionStyle(s))},
        {QStringLiteral("targetPlatform"), rawValue(targetPlatform(s))},
    };
}

} // namespace StyleTransferParameterMap

} // namespace oryn
