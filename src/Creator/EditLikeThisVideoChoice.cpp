/*
 * Turns a channel's style data into production settings. Niche and share of short videos are
 * judged separately, and the log line is put together from the results.
 */
#include "Creator/EditLikeThisVideoChoice.h"

#include <cmath>

namespace oryn {

QString EditLikeThisVideoChoice::displayName(ProductionStyle style)
{
    return productionStyleLabel(style);
}

EditLikeThisVideoChoice EditLikeThisVideoChoice::from(const RemoteStyleDNA& dna)
{
    EditLikeThisVideoChoice c;
    // A NaN share is no majority.
    const bool mostlyShort = dna.formatDistribution.shortPct > 0.5;
    const QString& niche = dna.niche;
    // The comparison is exact, so "Education" with a capital falls through to the last branch,
    // where the share of short videos decides.
    if (niche == QLatin1String("education") || niche == QLatin1String("science"))
        c.style = ProductionStyle::educational;
    else if (niche == QLatin1String("film") || niche == QLatin1String("photography"))
        c.style = ProductionStyle::cinematic;
    else if (niche == QLatin1String("podcast"))
        c.style = ProductionStyle::podcast;
    else if (niche == QLatin1String("documentary"))
        c.style = ProductionStyle::documentary;
    else
        c.style = mostlyShort ? ProductionStyle::viralShort : ProductionStyle::custom;
    // Does not depend on the style: an education channel with a short share of 0.8 becomes
    // educational on Shorts. A share of exactly 0.5 gives YouTube.
    c.targetPlatform = mostlyShort ? TargetPlatform::shorts : TargetPlatform::youtube;
    // The tests below also keep the integer conversion defined, as NaN fails the first one. The
    // fraction is dropped: 59.9 becomes 59, and 0.5 becomes a present value of 0.
    const double seconds = dna.avgVideoDurationSeconds;
    // Lengths past what any video runs (a hundred years) are taken as unknown.
    if (seconds > 0 && std::isfinite(seconds) && seconds < 3.2e9)
        c.targetDurationSeconds = qint64(std::trunc(seconds));
    c.logLine = QStringLiteral("Production plan created: ") + displayName(c.style) + QStringLiteral(" → ")
        + (c.targetPlatform == TargetPlatform::shorts ? QStringLiteral("YouTube Shorts") : QStringLiteral("YouTube"));
    return c;
}

} // namespace oryn
