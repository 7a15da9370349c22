#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// One camera angle offered for syncing.
struct McSyncCandidate {
    QString id;
    QString assetName;
    QString assetID;
    QString filePath;
    /// Frames per second the measured offset is counted in (30 when the asset has none).
    double frameRate = 30.0;
    /// RMS levels of about 100 blocks of the file's first 10 seconds, for the row.
    QList<float> waveformSamples;
    /// Frames the angle's recording began after the reference's; none until matched.
    std::optional<qint64> syncOffset;
    double confidence = 0;
    /// The last measurement found no match: why (shown as "No match"); empty otherwise.
    QString matchFailure;
    bool isEnabled = true;
    QString cameraLabel;
    int angle = 0;

    bool operator==(const McSyncCandidate&) const = default;
};

} // namespace oryn
