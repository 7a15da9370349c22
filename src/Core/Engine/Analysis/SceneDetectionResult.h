#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The hard cuts found in one media file: frame numbers of the file (at the asset's
/// rate) of the first frame of each new shot, ascending, each with how far the
/// picture changed there (0…1, same index: the luma histogram distance, or the
/// change of layout where that is larger), and how many frames could be decoded.
struct SceneDetectionResult {
    QString assetID;
    QList<qint64> cutFrames;
    QList<double> cutScores;
    qint64 framesAnalyzed = 0;

    bool operator==(const SceneDetectionResult&) const = default;
};

} // namespace oryn
