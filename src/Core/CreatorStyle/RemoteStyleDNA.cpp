#include "Core/CreatorStyle/RemoteStyleDNA.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Platform/Foundation/RecordJson.h"

#include <QDateTime>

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
    return QStringLiteral("cut");
}

} // namespace

ChannelStyleProfile RemoteStyleDNA::toChannelStyleProfile() const
{
    QString handleKey;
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
    p.niche = enumFromRaw<ChannelNiche>(QStringView(niche)).value_or(ChannelNiche::vlog);
    p.channelIcon = icon(p.niche);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.clipCount = analyzedVideoCount;
    p.lastAnalyzed = QDateTime::currentDateTimeUtc();
    p.pacingMultiplier = pacingMultiplier;
    p.avgCutLengthSecs = avgCutLengthSeconds;
    p.preferredTransition = transitionForIntro(introStyle);
    p.loudnessTargetDB = loudnessTargetLUFS;
    p.colorWarmth = colorWarmth;
    p.saturationBoost = saturationBoost;
    p.contrastLevel = contrastLevel;
    p.musicPresence = musicPresence;
    p.silenceRatio = silenceRatio;
    p.bRollFrequency = brollFrequency;
    p.subjectDensityTarget = subjectDensity;
    p.titleCardFrequency = titleCardFrequency;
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
    return RecordJson::read(j, out);
}

} // namespace oryn
