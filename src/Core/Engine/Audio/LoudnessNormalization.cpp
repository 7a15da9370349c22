/*
 * Turns a file's loudness report into a gain and a status, and writes the chosen gains into a copy
 * of a timeline. makeLoudnessRow derives a row from one asset's report and the settings;
 * applyNormalizationGains later reads only the row's selection, asset id and gain, so the
 * selection may change in between. One table ties each target to its text and level, and the
 * lookups in both directions walk it. Nothing is remembered between calls.
 */
#include "Core/Engine/Audio/LoudnessNormalization.h"

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

struct TargetRow {
    LoudnessTarget target;
    const char* raw;
    double lufs;
};

// The order here is the order allLoudnessTargets returns. Each text is also the key
// loudnessTargetFromRawValue compares, so rewording one makes the former text unreadable. The 0 of
// `custom` is never handed out, because targetLUFS returns the caller's value before it searches
// the table.
constexpr TargetRow kTargets[] = {
    {LoudnessTarget::spotify, "Spotify (-14 LUFS)", -14},
    {LoudnessTarget::youtube, "YouTube (-14 LUFS)", -14},
    {LoudnessTarget::appleMusic, "Apple Music (-16 LUFS)", -16},
    {LoudnessTarget::broadcast, "EBU R128 (-23 LUFS)", -23},
    {LoudnessTarget::streaming, "Streaming (-16 LUFS)", -16},
    {LoudnessTarget::podcast, "Podcast (-18 LUFS)", -18},
    {LoudnessTarget::cinema, "Cinema (-24 LUFS)", -24},
    {LoudnessTarget::custom, "Custom", 0},
};

constexpr double kGainThresholdDB = 3.0;
constexpr double kSmallestAppliedGainDB = 0.05;

void setAudioGain(Clip& clip, double gain)
{
    // Overwriting the gain effect already there keeps repeated calls from stacking a second gain
    // on the clip.
    for (Effect& effect : clip.editDetails().effects) {
        if (effect.type == EffectTypeName::audioGain) {
            effect.parameters.insert(QStringLiteral("gainDB"), CodableValue(gain));
            return;
        }
    }
    Effect effect;
    effect.id = QStringLiteral("audio_gain_") + clip.id;
    effect.type = EffectTypeName::audioGain;
    effect.enabled = true;
    effect.parameters.insert(QStringLiteral("gainDB"), CodableValue(gain));
    clip.editDetails().effects.push_back(effect);
}

} // namespace

QList<LoudnessTarget> allLoudnessTargets()
{
    QList<LoudnessTarget> targets;
    for (const TargetRow& row : kTargets)
        targets.push_back(row.target);
    return targets;
}

QString rawValue(LoudnessTarget target)
{
    for (const TargetRow& row : kTargets)
        if (row.target == target)
            return QString::fromLatin1(row.raw);
    return {};
}

std::optional<LoudnessTarget> loudnessTargetFromRawValue(const QString& raw)
{
    for (const TargetRow& row : kTargets)
        if (raw == QLatin1String(row.raw))
            return row.target;
    return std::nullopt;
}

double targetLUFS(LoudnessTarget target, double customLUFS)
{
    if (target == LoudnessTarget::custom)
        return customLUFS;
    for (const TargetRow& row : kTargets)
        if (row.target == target)
            return row.lufs;
    return customLUFS;
}

QString rawValue(NormalizeMode mode)
{
    return mode == NormalizeMode::peak ? QStringLiteral("Peak") : QStringLiteral("Integrated");
}

std::optional<NormalizeMode> normalizeModeFromRawValue(const QString& raw)
{
    if (raw == QLatin1String("Integrated"))
        return NormalizeMode::integrated;
    if (raw == QLatin1String("Peak"))
        return NormalizeMode::peak;
    return std::nullopt;
}

ClipLoudnessResult makeLoudnessRow(const MediaAsset& asset, const LoudnessReport& report,
                                   const NormalizationSettings& settings)
{
    using Status = ClipLoudnessResult::NormStatus;
    ClipLoudnessResult row;
    row.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    row.assetId = asset.id;
    row.clipName = asset.name;
    row.measuredLUFS = report.integrated;
    row.measuredLRA = report.range;
    row.measuredTPeak = report.truePeak;
    row.targetLUFS = settings.targetLUFS;
    if (!report.measured() || !std::isfinite(report.integrated)) {
        row.status = Status::notMeasured;
        return row;
    }
    if (report.integrated <= LoudnessReport::kFloor) {
        // Raising silence to a target would only raise its noise.
        row.status = Status::silent;
        return row;
    }
    // An unknown peak limits nothing: even in peak mode the gain then stays at `wanted`, the one
    // taken from the loudness.
    const bool peakKnown = report.truePeak > LoudnessReport::kNotMeasured && std::isfinite(report.truePeak);
    const double wanted = settings.targetLUFS - report.integrated;
    double gain = wanted;
    if (settings.mode == NormalizeMode::peak && peakKnown) {
        gain = settings.truePeakLimit - report.truePeak;
    } else if (peakKnown && settings.truePeakLimit - report.truePeak < wanted) {
        // At −20 LUFS with a −3 dBTP peak, a −14 target and a −1 limit, 6 dB are wanted but only 2
        // fit. The gain is 2, `peakCapped` is set because 4 dB are missing, and the row ends 4 LU
        // below the target.
        gain = settings.truePeakLimit - report.truePeak;
        row.peakCapped = wanted - gain > kSmallestAppliedGainDB;
    }
    row.requiredGainAdjustmentDB = std::clamp(gain, -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
    // Taken from the clamped gain: −60 LUFS with a −14 target and no known peak wants 46 dB, gets
    // 30 and ends at −16 here.
    row.endsFromTargetLU = report.integrated + row.requiredGainAdjustmentDB - settings.targetLUFS;
    // The order decides between states that hold together. The peak tested is the one before the
    // gain, so a file at +0.5 dBTP is `clipping` under a −1 limit even when its gain turns it
    // down.
    if (peakKnown && report.truePeak > settings.truePeakLimit)
        row.status = Status::clipping;
    else if (row.peakCapped)
        row.status = Status::peakLimited;
    else if (row.requiredGainAdjustmentDB > kGainThresholdDB)
        row.status = Status::needsBoost;
    else if (row.requiredGainAdjustmentDB < -kGainThresholdDB)
        row.status = Status::needsAttenuate;
    else
        row.status = Status::ok;
    row.selected = true;
    return row;
}

void setClipAudioGainDB(Clip& clip, double gainDB)
{
    setAudioGain(clip, gainDB);
}

Timeline applyNormalizationGains(const Timeline& timeline, const QList<ClipLoudnessResult>& rows, int* applied)
{
    Timeline result = timeline;
    int count = 0;
    for (const ClipLoudnessResult& row : rows) {
        // The finite test is needed because a NaN gain compares false with the threshold and would
        // otherwise pass.
        if (!row.selected || row.assetId.isEmpty() || !std::isfinite(row.requiredGainAdjustmentDB)
            || std::abs(row.requiredGainAdjustmentDB) <= kSmallestAppliedGainDB)
            continue;
        // Counts rows, not clips: a row whose asset no clip uses still counts. If two rows name
        // one asset, the later gain stands.
        ++count;
        const double gain =
            std::clamp(row.requiredGainAdjustmentDB, -ClipLoudnessResult::kMaxGainDB, ClipLoudnessResult::kMaxGainDB);
        for (ClipList* lane : {&result.primaryStoryline, &result.connectedClips})
            for (Clip& clip : *lane)
                if (clip.assetId == row.assetId)
                    setAudioGain(clip, gain);
    }
    if (applied)
        *applied = count;
    return result;
}

} // namespace oryn
