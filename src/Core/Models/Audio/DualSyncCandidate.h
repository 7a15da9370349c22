#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// How the dual-system sync panel lines up picture and separately recorded sound.
enum class DualSyncMethod { waveformCorrelation, timecode, clapDetection, manual };

template <>
struct EnumTraits<DualSyncMethod> {
    static constexpr std::array<EnumCase<DualSyncMethod>, 4> cases{{
        {DualSyncMethod::waveformCorrelation, "Waveform Correlation"},
        {DualSyncMethod::timecode, "Timecode"},
        {DualSyncMethod::clapDetection, "Clap/Slate Detection"},
        {DualSyncMethod::manual, "Manual Offset"},
    }};
};

/// One proposed pairing of a picture asset with a separately recorded sound file.
///
/// `offsetSeconds` is the time to add to a moment of the sound file to reach the
/// same sound in the picture asset's file: negative when a sound sits later in the
/// sound file (the recorder started first).
struct DualSyncCandidate {
    enum class SyncStatus { pending, analyzing, synced, failed };

    QString id;
    QString videoClipName;
    QString audioFileName;
    DualSyncMethod method = DualSyncMethod::waveformCorrelation;
    double offsetSeconds = 0;
    double confidence = 0;
    SyncStatus status = SyncStatus::pending;
    /// The assets paired (empty audio id: no sound file was there to try).
    QString videoAssetID;
    QString audioAssetID;
    /// Why nothing matched, for a candidate that is not synced.
    QString failure;

    bool operator==(const DualSyncCandidate&) const = default;
};

} // namespace oryn
