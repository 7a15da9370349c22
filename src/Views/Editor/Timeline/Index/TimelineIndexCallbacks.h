#pragma once

#include <QSet>
#include <QString>

#include <functional>

namespace oryn {

struct Timeline;

/// What leaves the timeline index: ids, frames, one undo or redo at a time, the
/// hidden role keys, role levels and a saved timeline. An absent callback makes
/// its control do nothing.
struct TimelineIndexCallbacks {
    std::function<void(const QString& clipID)> onClipTap;
    std::function<void(const QString& markerID)> onMarkerTap;
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void(QSet<QString> hiddenRoles)> onHiddenRolesChange;
    std::function<void(const QString& role, double level)> onRoleVolumeChange;
    /// A level slider drag or a Mute press ended.
    std::function<void()> onRoleVolumeEnd;
    std::function<void(const Timeline& timeline)> onRestoreVersion;
    std::function<void(qint64 frame)> onSeekToFrame;
};

} // namespace oryn
