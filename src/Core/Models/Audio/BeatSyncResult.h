#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>

namespace oryn {

/// Which analysed positions beat sync marks; the raw texts are its labels.
enum class BeatSyncStrategy { downbeatsOnly, everyBeat, everyHalfBeat, energyPeaks, mixed };

template <>
struct EnumTraits<BeatSyncStrategy> {
    static constexpr std::array<EnumCase<BeatSyncStrategy>, 5> cases{{
        {BeatSyncStrategy::downbeatsOnly, "Downbeats Only"},
        {BeatSyncStrategy::everyBeat, "Every Beat"},
        {BeatSyncStrategy::everyHalfBeat, "Every Half Beat"},
        {BeatSyncStrategy::energyPeaks, "Energy Peaks"},
        {BeatSyncStrategy::mixed, "Mixed (AI selects)"},
    }};
};

/// The beat analysis of one music file: positions in seconds from the file's start.
struct BeatSyncResult {
    double bpm = 0;
    QList<double> beatPositions;
    QList<double> downbeatPositions;
    QList<double> energyPeaks;
    double confidence = 0;

    bool operator==(const BeatSyncResult&) const = default;
};

} // namespace oryn
