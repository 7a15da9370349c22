#pragma once

#include <QString>

namespace oryn {

/// One detached audio clip of a timeline as the detached audio list shows it.
struct DetachedTrack {
    QString id; ///< the audio clip's id
    QString name;
    QString parentClip; ///< the picture it was detached from (empty when that is gone)
    QString role;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    double volume = 0; ///< dB, 0 is unity
    bool isExpanded = false;
    bool isDetached = true;
    bool enabled = true;
    qint64 channelCount = 2;

    bool operator==(const DetachedTrack&) const = default;
};

} // namespace oryn
