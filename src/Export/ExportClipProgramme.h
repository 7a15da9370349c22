#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineExportClip.h"
#include "Export/TimelineExportError.h"

#include <QHash>
#include <QList>
#include <QString>

#include <expected>

namespace oryn {

/// A programme of file ranges (`TimelineExportClip`s played end to end, as a proxy
/// or a benchmark asks for one) written as a timeline, so the render graph draws it
/// like any other and the export has one picture path.
///
/// Each readable range becomes a storyline clip at the movie's rate with its speed,
/// direction, hold, mute and grade. A crossfade into a range overlaps it with the
/// range before (the programme is shorter by the fade): the outgoing clip keeps
/// playing past the cut, over the last seconds of its own range, while the
/// incoming one starts (a "start_on_cut" dissolve). A fade is at most 0.45 of
/// either neighbour for a style's fixed length; an exact length is capped by what
/// both neighbours have.
struct ExportClipProgramme {
    Timeline timeline;
    QHash<QString, MediaAsset> assets;

    /// Fails naming the file when one cannot be read or has no picture, and with
    /// `emptyTimeline` when nothing playable is left. Reads the files' headers.
    static std::expected<ExportClipProgramme, TimelineExportError> make(const QList<TimelineExportClip>& clips,
                                                                        double frameRate);
};

} // namespace oryn
