#pragma once

#include "Core/Engine/Audio/LoudnessReport.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct MediaAsset;
struct Timeline;

/// The delivery loudness targets, in the order the user sees them.
enum class LoudnessTarget { spotify, youtube, appleMusic, broadcast, streaming, podcast, cinema, custom };

QList<LoudnessTarget> allLoudnessTargets();
/// The text the user sees, e.g. "EBU R128 (-23 LUFS)".
QString rawValue(LoudnessTarget target);
/// Accepts exactly the raw values.
std::optional<LoudnessTarget> loudnessTargetFromRawValue(const QString& raw);
/// The fixed target in LUFS; `custom` gives `customLUFS`.
double targetLUFS(LoudnessTarget target, double customLUFS);

enum class NormalizeMode { integrated, peak };
QString rawValue(NormalizeMode mode);
std::optional<NormalizeMode> normalizeModeFromRawValue(const QString& raw);

/// One measured file of the normaliser.
struct ClipLoudnessResult {
    /// `notMeasured`: the file could not be measured (no sound, unreadable); `silent`:
    /// nothing rose above the gate. Neither has a gain, and neither starts ticked.
    /// `peakLimited`: the gain stops at the true-peak limit before the target, so
    /// the file ends `endsFromTargetLU` short of it.
    enum class NormStatus { ok, needsBoost, needsAttenuate, clipping, notMeasured, silent, peakLimited };

    static constexpr double kMaxGainDB = 30.0;

    QString id; ///< identity of the row
    QString assetId; ///< the measured media asset; clips are matched by it
    QString clipName; ///< the asset's name
    double measuredLUFS = LoudnessReport::kNotMeasured;
    double measuredLRA = 0;
    double measuredTPeak = LoudnessReport::kNotMeasured;
    double targetLUFS = 0;
    double requiredGainAdjustmentDB = 0; ///< within ±kMaxGainDB
    /// Where the file's loudness ends after the gain, relative to the target (LU,
    /// negative below it); 0 when the gain reaches the target or nothing is measured.
    double endsFromTargetLU = 0;
    /// Whether the true-peak limit held the gain below what the target asks.
    bool peakCapped = false;
    NormStatus status = NormStatus::notMeasured;
    bool selected = false;

    bool operator==(const ClipLoudnessResult&) const = default;
};

/// Settings a row is computed with.
struct NormalizationSettings {
    double targetLUFS = -14.0;
    double truePeakLimit = -1.0; ///< dBTP the gain may not push the true peak past
    NormalizeMode mode = NormalizeMode::integrated;
};

/// The row of `asset` measured as `report`. In integrated mode the gain brings the
/// file to the target, but never further than the true-peak limit allows; in peak
/// mode it brings the true peak to the limit. Gains are clamped to ±30 dB. A file
/// whose true peak already exceeds the limit is `clipping`; otherwise one whose gain
/// the limit held short of the target (by more than 0.05 LU) is `peakLimited`;
/// otherwise a gain beyond ±3 dB needs a boost or an attenuation.
ClipLoudnessResult makeLoudnessRow(const MediaAsset& asset, const LoudnessReport& report,
                                   const NormalizationSettings& settings);

/// The name of the undo step that applies normalisation gains.
inline constexpr const char* kNormalizeAudioCommandName = "Normalize Audio";

/// Sets `gainDB` as the gain of `clip`'s "audio_gain" effect, adding the effect
/// when the clip has none.
void setClipAudioGainDB(Clip& clip, double gainDB);

/// `timeline` with the gain of each ticked row (of more than 0.05 dB) set as the
/// "gainDB" of the "audio_gain" effect of every clip cut from that row's asset
/// (primary storyline and connected clips). The gain is set, not added, so applying
/// the same rows twice changes nothing the second time. `applied` receives the
/// number of rows that had a gain to apply.
Timeline applyNormalizationGains(const Timeline& timeline, const QList<ClipLoudnessResult>& rows,
                                 int* applied = nullptr);

} // namespace oryn
