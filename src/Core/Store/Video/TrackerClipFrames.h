#pragma once

#include "Core/Engine/Timeline/ClipTimeMap.h"

#include <QString>

#include <optional>

namespace oryn {

class EditorStore;

/// The selected clip as the object tracker sees it: its media file and the frames
/// of that file the clip shows. The tracker counts frames of the media file, so a
/// timeline frame (the playhead) is converted through the clip's start, its source
/// in point and its time map, and a run covers only the frames left in the clip.
struct TrackerClipFrames {
    /// The media file, none when the clip has no asset or the file is not there.
    std::optional<QString> mediaPath;
    double mediaRate = 30.0;
    double timelineRate = 30.0;
    qint64 timelineStart = 0;
    qint64 durationFrames = 0;
    ClipTimeMap timeMap;

    /// None without a selected clip.
    static std::optional<TrackerClipFrames> of(const EditorStore& store);
    /// The frame of the media file shown at `timelineFrame`, held inside the clip.
    qint64 mediaFrameAt(qint64 timelineFrame) const;
    /// How many frames of the media file a run from `mediaFrame` covers: to the
    /// clip's last shown frame, at least one.
    qint64 framesFrom(qint64 mediaFrame) const;
};

} // namespace oryn
