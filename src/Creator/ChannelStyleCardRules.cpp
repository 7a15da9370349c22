/*
 * Formats a channel style profile for its card: chips, meters, source tag, analysis progress and
 * age. Everything is computed from the arguments, including the current time, which the caller
 * passes in. Shared fractions go through the rounding percent helper, while progress and loudness
 * cut off decimals and handle non-finite values themselves.
 */
#include "Creator/ChannelStyleCardRules.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/CreatorStyleRules.h"
#include "Platform/Foundation/CountText.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString percent(double fraction)
{
    // Rounds to the nearest whole percent, so 0.426 gives "43%", where progressText cuts it to
    // "42%".
    return QString::number(fraction * 100, 'f', 0) + QLatin1Char('%');
}

} // namespace

QString ChannelStyleCardRules::sourceTag(const ChannelStyleProfile& profile)
{
    // Every source other than userAnalyzed gets the curated tag.
    return profile.source == ChannelStyleProfile::ProfileSource::userAnalyzed ? QStringLiteral("ANALYZED")
                                                                              : QStringLiteral("CURATED");
}

QList<StyleMetricChip> ChannelStyleCardRules::chips(const ChannelStyleProfile& p)
{
    return {
        {QStringLiteral("timer"), QString::number(p.pacingMultiplier, 'f', 1) + QStringLiteral(u"\u00D7"),
         QStringLiteral("Pacing multiplier")},
        {QStringLiteral("scissors"), QString::number(p.avgCutLengthSecs, 'f', 1) + QLatin1Char('s'),
         QStringLiteral("Average cut length")},
        {QStringLiteral("thermometer.medium"), CreatorStyleRules::toneWord(p.colorWarmth),
         QStringLiteral("Color warmth")},
    };
}

QList<StyleMeterReading> ChannelStyleCardRules::meters(const ChannelStyleProfile& p)
{
    using T = StyleMeterTone;
    // Each reading holds a label, a bar fill, a text and a tone. Pacing maps 0.7 to an empty bar
    // and 1.6 to a full one, so 1.15 fills half; a saturation boost of 9 out of 18 does too, as
    // does a warmth of 0 on its -1 to 1 scale. B-roll fills the bar at 30 a minute, but the text
    // keeps the real number: 45 shows a full bar and "45".
    return {
        {QStringLiteral("Pacing"), (p.pacingMultiplier - 0.7) / 0.9,
         QString::number(p.pacingMultiplier, 'f', 2) + QStringLiteral(u"\u00D7"), T::primary},
        {QStringLiteral("Saturation"), p.saturationBoost / 18, percent(p.saturationBoost / 18), T::primary},
        {QStringLiteral("Warmth"), (p.colorWarmth + 1) * 0.5, CreatorStyleRules::toneWord(p.colorWarmth), T::warning},
        {QStringLiteral("Music"), p.musicPresence, percent(p.musicPresence), T::primary},
        {QStringLiteral("Contrast"), p.contrastLevel, percent(p.contrastLevel), T::secondary},
        {QStringLiteral("B-Roll/min"), std::min(p.bRollFrequency / 30, 1.0), QString::number(p.bRollFrequency, 'f', 0),
         T::primary},
        {QStringLiteral("Subjects"), p.subjectDensityTarget, percent(p.subjectDensityTarget), T::secondary},
        {QStringLiteral("Loudness"), loudnessFill(p.loudnessTargetDB), loudnessText(p.loudnessTargetDB), T::warning},
    };
}

QString ChannelStyleCardRules::progressText(double progress)
{
    if (!std::isfinite(progress))
        return QStringLiteral(u"\u2013");
    // Limits the value before scaling, so 1.7 reads "100%"; adding 0.0 keeps -0.004 from printing
    // as "-0%".
    return QString::number(std::trunc(std::clamp(progress, -1.0, 1.0) * 100) + 0.0, 'f', 0) + QLatin1Char('%');
}

QString ChannelStyleCardRules::clipsText(qint64 clipCount)
{
    return clipCount >= 1 ? CountText::of(clipCount, u"clip") + QStringLiteral(" analyzed") : QString();
}

QString ChannelStyleCardRules::analyzedText(const ChannelStyleProfile& p, const QDateTime& now)
{
    if (p.source != ChannelStyleProfile::ProfileSource::userAnalyzed || !p.lastAnalyzed.isValid()
        || p.lastAnalyzed <= ChannelStyleProfile::distantPast())
        return {};
    // A date later than `now` counts as zero seconds old and reads "just now".
    const qint64 seconds = std::max<qint64>(0, p.lastAnalyzed.secsTo(now));
    const auto phrase = [](qint64 n, const char* unit) -> QString {
        return CountText::of(n, QString::fromLatin1(unit)) + QStringLiteral(" ago");
    };
    // Whole units are cut off, not rounded: 7199 seconds is still 1 hour. Months count 30 days and
    // years 365, so an age of 364 days gives 12 months.
    QString when;
    if (seconds < 60)
        when = QStringLiteral("just now");
    else if (seconds < 3600)
        when = phrase(seconds / 60, "minute");
    else if (seconds < 86400)
        when = phrase(seconds / 3600, "hour"); // not a clock: an age in words
    else if (seconds < 86400 * 30)
        when = phrase(seconds / 86400, "day"); // not a clock: an age in words
    else if (seconds < 86400 * 365)
        when = phrase(seconds / (86400 * 30), "month"); // not a clock: an age in words
    else
        when = phrase(seconds / (86400 * 365), "year"); // not a clock: an age in words
    return QStringLiteral("Analyzed ") + when;
}

QString ChannelStyleCardRules::loudnessText(double db)
{
    if (!std::isfinite(db))
        return QStringLiteral(u"\u2013 dB");
    return QString::number(std::trunc(db) + 0.0, 'f', 0) + QStringLiteral(" dB");
}

double ChannelStyleCardRules::loudnessFill(double db)
{
    // -23 dB is empty and -10 dB full; -14 dB gives 9 / 13, about 0.69.
    return std::isfinite(db) ? std::clamp((db + 23) / 13, 0.0, 1.0) : 0.0;
}

} // namespace oryn
