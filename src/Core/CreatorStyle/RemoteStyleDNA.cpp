/*
 * Converts a measured channel style to JSON and back, and into a local channel profile. Decoding
 * the whole record first walks the JSON tree for numbers that are not finite, then hands it to the
 * generic record reader; the two nested records go straight to that reader. The profile conversion
 * clamps its measures again, since a finite number can still lie far outside a profile's range.
 */
#include "Core/CreatorStyle/RemoteStyleDNA.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/Fnv1a.h"
#include "Platform/Foundation/RecordJson.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString transitionForIntro(const QString& introStyle)
{
    if (introStyle == QLatin1String("teaser_hook"))
        return QStringLiteral("flash");
    if (introStyle == QLatin1String("slow_build"))
        return QStringLiteral("crossfade");
    if (introStyle == QLatin1String("quick_intro"))
        return QStringLiteral("push");
    // Any other text, an empty one included, ends up here.
    return QStringLiteral("cut");
}

/// `value` within [low, high]; a value that is not a number gives `low`.
double within(double value, double low, double high)
{
    // std::clamp would hand a NaN back, because every comparison with NaN is false, so NaN is
    // caught first. An infinity needs no such test: it clamps to the nearer end.
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

/// The first number of `j` that is not finite, as a decode error naming where it is.
JsonStatus finiteNumbers(const Json& j)
{
    // Integers are always finite, so only floating-point values are tested.
    if (j.is_number_float() && !std::isfinite(j.get<double>()))
        return std::unexpected(jsonError(QStringLiteral("not a finite number")));
    // Each level adds its own key while the error travels back up, so a bad shortPct is reported
    // inside formatDistribution.
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto status = finiteNumbers(it.value()); !status)
                return std::unexpected(status.error().within(QString::fromStdString(it.key())));
    return {};
}

} // namespace

QString RemoteStyleDNA::id() const
{
    if (channelId)
        return *channelId;
    // The separator keeps the two parts apart: without it "ab" + "c" and "a" + "bc" would hash
    // alike.
    return QStringLiteral("dna_") + Fnv1a::hexOfText(channelHandle + u'|' + analyzedAtISO);
}

ChannelStyleProfile RemoteStyleDNA::toChannelStyleProfile() const
{
    QString handleKey;
    // Signs and punctuation are skipped and do not use up the 16 places: "@My_Channel.01" gives
    // "yt_mychannel01".
    for (const QChar c : channelHandle) {
        if (handleKey.size() == 16)
            break;
        if (c.isLetterOrNumber())
            handleKey.append(c);
    }
    ChannelStyleProfile p;
    p.id = QStringLiteral("yt_") + handleKey.toLower();
    p.channelName = channelName;
    p.youtubeHandle = channelHandle;
    // Set before the icon, which is chosen from the resolved niche and not from the text.
    p.niche = enumFromRaw<ChannelNiche>(QStringView(niche)).value_or(ChannelNiche::vlog);
    p.channelIcon = icon(p.niche);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.clipCount = std::max<qint64>(0, analyzedVideoCount);
    p.lastAnalyzed = QDateTime::currentDateTimeUtc();
    // The lower bound is above zero, so neither 0 nor NaN reaches the profile as a multiplier;
    // both become 0.1.
    p.pacingMultiplier = within(pacingMultiplier, 0.1, 10.0);
    p.avgCutLengthSecs = within(avgCutLengthSeconds, 0.0, 3600.0);
    p.preferredTransition = transitionForIntro(introStyle);
    p.loudnessTargetDB = within(loudnessTargetLUFS, -70.0, 0.0);
    p.colorWarmth = within(colorWarmth, -1.0, 1.0);
    p.saturationBoost = within(saturationBoost, -1.0, 1.0);
    p.contrastLevel = within(contrastLevel, 0.0, 1.0);
    p.musicPresence = within(musicPresence, 0.0, 1.0);
    p.silenceRatio = within(silenceRatio, 0.0, 1.0);
    p.bRollFrequency = within(brollFrequency, 0.0, 1.0);
    p.subjectDensityTarget = within(subjectDensity, 0.0, 1.0);
    p.titleCardFrequency = within(titleCardFrequency, 0.0, 1.0);
    p.analysisCount = 1;
    p.confidenceScore = 0.3;
    return p;
}

Json toJson(const RemoteStyleDNA::FormatDistribution& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, RemoteStyleDNA::FormatDistribution& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const RemoteStyleDNA::TitlePatterns& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, RemoteStyleDNA::TitlePatterns& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const RemoteStyleDNA& dna)
{
    return RecordJson::write(dna);
}

JsonStatus fromJson(const Json& j, RemoteStyleDNA& out)
{
    // Runs before the read, so a number that is not finite leaves `out` untouched.
    if (auto status = finiteNumbers(j); !status)
        return status;
    return RecordJson::read(j, out);
}

} // namespace oryn
