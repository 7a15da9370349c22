#pragma once

#include <QList>
#include <QtGlobal>

namespace oryn {

/// Signal levels counted over measured frames against one standard's legal range.
///
/// Luma values are on the standard's scale (percent, or nits for HDR10); counts are
/// pixels of the decoded frames at their full size. `outOfRange` counts pixels whose
/// luma or either colour difference lies outside the video range (16…235 luma,
/// 16…240 chroma at 8 bits), the figure signal meters call BRNG.
struct BroadcastLevels {
    qint64 pixels = 0;
    qint64 blackPixels = 0;
    qint64 whitePixels = 0;
    qint64 saturatedPixels = 0;
    qint64 outOfRange = 0;
    int frames = 0;
    int blackFrames = 0;
    int whiteFrames = 0;
    int saturatedFrames = 0;
    double lowestLuma = 0;
    double highestLuma = 0;
    /// The farthest decoded R'G'B' component, in percent (100 is full scale).
    double highestComponent = 0;
    double lowestComponent = 0;
    /// Luma code values of the frames: lowest and highest.
    int lowestCode = 0;
    int highestCode = 0;
    /// Seconds into the file of each measured frame, in order.
    QList<double> frameTimes;

    /// Adds another frame's (or run's) counts.
    void add(const BroadcastLevels& other);
    bool operator==(const BroadcastLevels&) const = default;
};

} // namespace oryn
