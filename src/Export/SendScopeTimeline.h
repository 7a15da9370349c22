#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/SendScope.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

/// The part of a timeline a send covers, as a timeline of its own:
/// - "Entire Timeline": the timeline as it is;
/// - "Selected Range": what lies between the In and Out marks (without both marks,
///   the span of the selected clips), clips cut at its edges, moved to start at 0;
/// - "Selected Clip": the selected clips alone, moved so the first starts at 0;
/// - "Audio Only": only what is heard (sound clips, and pictures whose sound is
///   attached, kept as sound clips), at their own times.
/// Markers, captions and the timeline's length follow the cut.
///
///   cut to [4, 20):   |--A--|----B----|--C--|   ->   |A'|--B'--|
///                     0     8        24    32        0  4     16
namespace SendScopeTimeline {

struct Selection {
    QSet<QString> clipIDs;
    std::optional<qint64> inPoint;
    std::optional<qint64> outPoint;
};

/// The scoped timeline, or why there is nothing to send.
std::expected<Timeline, QString> apply(const Timeline& timeline, SendScope scope, const Selection& selection,
                                       const QHash<QString, MediaAsset>& assets);

/// `timeline` cut to [start, end) and moved to begin at 0.
Timeline cut(const Timeline& timeline, qint64 start, qint64 end);

} // namespace SendScopeTimeline

} // namespace oryn
