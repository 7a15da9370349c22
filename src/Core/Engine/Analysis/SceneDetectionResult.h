#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The hard cuts found in one media file: frame numbers of the file (at the asset's
/// rate) at which a cut was seen, ascending, each with the histogram distance that
/// triggered it (0…1, same index), and how many sampled frames could be decoded.
struct SceneDetectionResult {
    QString assetID;
    QList<qint64> cutFrames;
    QList<double> cutScores;
    qint64 framesAnalyzed = 0;

    bool operator==(const SceneDetectionResult&) const = default;
};

} // namespace oryn
