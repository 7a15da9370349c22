#pragma once

#include <QString>

namespace oryn {

/// One video track of the track stack panel (the panel's own; no timeline track).
struct VideoTrack {
    QString id;
    QString name;
    bool isHidden = false;
    bool isSolo = false;
    bool isLocked = false;
    QString blendMode = QStringLiteral("Normal");
    double opacity = 1.0;
    qint64 clipCount = 0;

    bool operator==(const VideoTrack&) const = default;
};

} // namespace oryn
