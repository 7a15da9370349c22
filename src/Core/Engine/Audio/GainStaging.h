#pragma once

#include "Core/Engine/Audio/LoudnessReport.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// One measured audio clip of gain staging.
struct TrackGainInfo {
    QString id; ///< the clip's id
    QString clipName;
    QString trackLabel; ///< "Track 1" … "Track 3", cycling by position
    double rmsDB = LoudnessReport::kNotMeasured; ///< integrated loudness of the clip's own range, LUFS
    double peakDB = LoudnessReport::kNotMeasured; ///< true peak of that range, dBTP, never above 0
    double gainAdjust = 0; ///< dB, within ±30
    double targetLUFS = -23.0;
    QString role; ///< the clip's subrole, or "Dialogue"
    /// False when the clip has no readable media or its range holds no sound above
    /// the gate: it then gets no gain from normalising.
    bool measured = false;

    bool operator==(const TrackGainInfo&) const = default;
};

/// What to measure for one audio clip of the primary storyline.
struct GainStagingJob {
    QString clipId;
    QString clipName;
    QString trackLabel;
    QString role;
    QString filePath; ///< empty when the clip has no media asset
    double startSeconds = 0;
    double endSeconds = 0; ///< equal to the start when the clip's range is empty: the whole file is measured
};

/// The audio clips of the primary storyline, in order, each with its asset's file and
/// its own source range in seconds (frames at the timeline's rate, at least 1).
QList<GainStagingJob> gainStagingJobs(const Timeline& timeline, const QList<MediaAsset>& assets);

/// The row of `job` measured as `report`.
TrackGainInfo trackGainInfo(const GainStagingJob& job, const LoudnessReport& report);

/// The gain that brings a measured row to `targetLUFS`, clamped to ±30 dB; 0 for a
/// row that was not measured.
double normalizedGain(const TrackGainInfo& row, double targetLUFS);

/// The name of the undo step that writes gain staging into the clips.
QString gainStagingCommandName(int clipCount);

/// `timeline` with each clip id's gain (clamped to ±30 dB) set as the "gainAdjustDB"
/// of the clip's "gain_staging" effect (one is added where missing). Setting, not
/// adding: applying the same gains twice changes nothing the second time.
Timeline applyGainStaging(const Timeline& timeline, const QMap<QString, double>& gains);

} // namespace oryn
