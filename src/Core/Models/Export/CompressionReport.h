#pragma once

#include "Core/Models/Export/ArtifactZone.h"
#include "Core/Models/Export/BitratePoint.h"

#include <QList>
#include <QString>

namespace oryn {

/// The compression analysis of a clip: codec and profile from the stream, bit
/// rates measured from its packets (average over the clip, peak over one-second
/// windows), the quality score and letter grade from the average, the mean
/// key-frame interval in frames, the per-second history and the artifact zones.
struct CompressionReport {
    QString codec;
    QString profile;
    double avgBitrateKbps = 0;
    double peakBitrateKbps = 0;
    double avgQuality = 0;
    double keyframeInterval = 0;
    QString overallGrade;
    QList<ArtifactZone> artifactZones;
    QList<BitratePoint> bitrateHistory;
    /// Packets skipped for broken timestamps; whether only windows of a long clip were read.
    int skippedPackets = 0;
    bool sampled = false;

    /// The report of a run without a clip: dashes, zeros and "?".
    static CompressionReport placeholder();
    bool operator==(const CompressionReport&) const = default;
};

} // namespace oryn
