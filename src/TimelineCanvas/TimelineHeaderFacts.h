#pragma once

#include "Core/Store/EditorTool.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// What the timeline header shows that the panel derives from the store and the
/// timeline on each update.
struct TimelineHeaderFacts {
    QString projectName;
    EditorTool activeTool = EditorTool::select;
    std::optional<qint64> inPoint;
    std::optional<qint64> outPoint;
    /// The timeline's rate; 30 without a timeline.
    double frameRate = 30;
    double pixelsPerFrame = 1;
    qsizetype clipCount = 0;
    std::optional<double> timelineBPM;
    QMap<QString, qsizetype> indexBadgeCounts;
    bool showVideoAnimation = false;
    bool showAudioAnimation = false;
    /// Whether a timeline index is installed; without one, the Index and Roles
    /// buttons are disabled.
    bool indexAvailable = false;

    bool operator==(const TimelineHeaderFacts&) const = default;
};

} // namespace oryn
