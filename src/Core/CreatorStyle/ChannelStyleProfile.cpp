/*
 * Derives tuning thresholds from a style profile, blends one profile into another, and hashes and
 * stores profiles. The thresholds and the blend are computed from the profile's fields alone and
 * returned as new values, so the source profiles stay unchanged. Storage goes through one table of
 * keys and members, which RecordJson uses for both writing and reading. A field added to the
 * struct therefore has to be considered in the blend, the hash and that table.
 */
#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/ReferenceDate.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <algorithm>
#include <limits>

namespace oryn {

// The distant past of the stored profiles: the first day of year 1 as the Julian
// calendar counts it, which is two days before QDate(1, 1, 1). The exact number
// matters because profiles written elsewhere carry it.
QDateTime ChannelStyleProfile::distantPast()
{
    // The offset is 730,487 whole days before 2001-01-01, while QDate(1, 1, 1) lies 730,485 days
    // before it. The value is converted once and then shared by later calls.
    static const QDateTime date = *dateFromSecondsSinceReferenceDate(-63'114'076'800.0);
    return date;
}

// Every comparison is strict as the thresholds' consumers were tuned to it: a
// pacing of exactly 0.9 gives the long hook but the middle highlight confidence.
LearningThresholds ChannelStyleProfile::asLearningThresholds() const
{
    LearningThresholds t;
    t.audioDenoiseFloorDB = -45.0;
    t.loudnessTargetDB = loudnessTargetDB;
    // A ratio of exactly 0.3 still gives -44, and NaN does too, because a comparison with NaN is
    // false.
    t.silenceDBThreshold = silenceRatio > 0.3 ? -35.0 : -44.0;
    t.speechDuckLevelDB = musicPresence > 0.7 ? -12.0 : -20.0;
    t.pacingTargetMultiplier = pacingMultiplier;
    // An average cut of 4 s gives 15 cuts per minute. A zero, negative or NaN length takes the
    // fallback of 30, which also avoids dividing by zero.
    t.cutsPerMinute = avgCutLengthSecs > 0 ? 60.0 / avgCutLengthSecs : 30.0;
    // Three tenths of the average cut with a floor of 0.25 s: 4 s gives 1.2 s, while 0.5 s would
    // give 0.15 s and is raised to the floor.
    t.minClipLengthSecs = std::max(avgCutLengthSecs * 0.3, 0.25);
    t.hookDurationSecs = pacingMultiplier > 1.2 ? 10.0 : pacingMultiplier > 0.9 ? 20.0 : 45.0;
    t.exposureBoostMax = 5.0;
    t.saturationBoostMax = saturationBoost;
    t.skinToneDampening = subjectDensityTarget > 0.4 ? 0.65 : 0.45;
    t.contrastUnderMotion = contrastLevel;
    t.colorWarmthBias = colorWarmth;
    // A frequency of 15 gives a coverage of 0.5; from 24 upwards the result stays at 0.8.
    t.brollCoverageRatio = std::min(bRollFrequency / 30.0, 0.8);
    t.titleCardFrequency = titleCardFrequency;
    t.musicPresenceTarget = musicPresence;
    t.highlightMinConfidence = pacingMultiplier > 1.2 ? 0.5 : pacingMultiplier < 0.9 ? 0.72 : 0.6;
    t.preferredTransition = preferredTransition;
    t.captionStyle = subjectDensityTarget > 0.5 ? QStringLiteral("center") : QStringLiteral("lower-third");
    return t;
}

namespace {

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which limit was passed.
    return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

ChannelStyleProfile ChannelStyleProfile::blending(const ChannelStyleProfile& o, double weight) const
{
    // A NaN weight would turn every measure into NaN, which no stored profile can hold.
    const double w = !(weight > 0) ? 0.0 : weight >= 1 ? 1.0 : weight;
    // With a weight of 0.25, values 1.0 and 2.0 mix to 1.25. For finite values, weight 0 gives a
    // and weight 1 gives b.
    const auto mix = [w](double a, double b) { return (1 - w) * a + w * b; };
    // Starting from a copy keeps the id, names, niche, icon, source and state of this profile;
    // only what is assigned below changes.
    ChannelStyleProfile r = *this;
    r.pacingMultiplier = mix(pacingMultiplier, o.pacingMultiplier);
    r.avgCutLengthSecs = mix(avgCutLengthSecs, o.avgCutLengthSecs);
    r.loudnessTargetDB = mix(loudnessTargetDB, o.loudnessTargetDB);
    r.colorWarmth = mix(colorWarmth, o.colorWarmth);
    r.saturationBoost = mix(saturationBoost, o.saturationBoost);
    r.contrastLevel = mix(contrastLevel, o.contrastLevel);
    r.musicPresence = mix(musicPresence, o.musicPresence);
    r.silenceRatio = mix(silenceRatio, o.silenceRatio);
    r.bRollFrequency = mix(bRollFrequency, o.bRollFrequency);
    r.subjectDensityTarget = mix(subjectDensityTarget, o.subjectDensityTarget);
    r.titleCardFrequency = mix(titleCardFrequency, o.titleCardFrequency);
    // A transition name cannot be mixed, so it switches over as a whole at the halfway point.
    if (w >= 0.5)
        r.preferredTransition = o.preferredTransition;
    // The counts ignore the weight: even a blend with weight 0 adds the other profile's clips and
    // counts as one more analysis.
    r.clipCount = saturatingAdd(clipCount, o.clipCount);
    r.analysisCount = saturatingAdd(analysisCount, 1);
    // Uses the count just raised, so this must follow the line above. One analysis gives 0.43,
    // four give 0.82, and from five on the score stays at 0.95.
    r.confidenceScore = std::min(static_cast<double>(r.analysisCount) * 0.13 + 0.3, 0.95);
    r.lastAnalyzed = o.lastAnalyzed;
    return r;
}

// Equal profiles must hash alike. The date goes in as milliseconds since the epoch because
// QDateTime compares instants, so the same moment in two time zones has to give one hash.
size_t qHash(const ChannelStyleProfile& p, size_t seed)
{
    return hashFields(seed, p.id, p.channelName, p.youtubeHandle, p.niche, p.channelIcon, p.source, p.state,
                      p.clipCount, p.lastAnalyzed.toMSecsSinceEpoch(), p.pacingMultiplier, p.avgCutLengthSecs,
                      p.preferredTransition, p.loudnessTargetDB, p.colorWarmth, p.saturationBoost, p.contrastLevel,
                      p.musicPresence, p.silenceRatio, p.bRollFrequency, p.subjectDensityTarget, p.titleCardFrequency,
                      p.analysisCount, p.confidenceScore);
}

constexpr auto recordFields(std::type_identity<ChannelStyleProfile>)
{
    using P = ChannelStyleProfile;
    // The strings are the stored keys: renaming one makes existing profiles unreadable, as every
    // key is required. The date alone goes through a converter, which stores it as a number of
    // seconds.
    return std::tuple{field("id", &P::id),
                      field("channelName", &P::channelName),
                      field("youtubeHandle", &P::youtubeHandle),
                      field("niche", &P::niche),
                      field("channelIcon", &P::channelIcon),
                      field("source", &P::source),
                      field("state", &P::state),
                      field("clipCount", &P::clipCount),
                      fieldAs<ReferenceDateSeconds>("lastAnalyzed", &P::lastAnalyzed),
                      field("pacingMultiplier", &P::pacingMultiplier),
                      field("avgCutLengthSecs", &P::avgCutLengthSecs),
                      field("preferredTransition", &P::preferredTransition),
                      field("loudnessTargetDB", &P::loudnessTargetDB),
                      field("colorWarmth", &P::colorWarmth),
                      field("saturationBoost", &P::saturationBoost),
                      field("contrastLevel", &P::contrastLevel),
                      field("musicPresence", &P::musicPresence),
                      field("silenceRatio", &P::silenceRatio),
                      field("bRollFrequency", &P::bRollFrequency),
                      field("subjectDensityTarget", &P::subjectDensityTarget),
                      field("titleCardFrequency", &P::titleCardFrequency),
                      field("analysisCount", &P::analysisCount),
                      field("confidenceScore", &P::confidenceScore)};
}

Json toJson(const ChannelStyleProfile& p)
{
    return RecordJson::write(p);
}

JsonStatus fromJson(const Json& j, ChannelStyleProfile& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
