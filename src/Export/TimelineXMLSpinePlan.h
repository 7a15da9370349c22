#pragma once

#include "Core/Models/Timeline/TransitionEffect.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Marker;
struct Timeline;

/// Where everything of a timeline goes in an interchange document's spine.
///
/// The spine is serial: the primary storyline's clips in start order, with a gap
/// wherever nothing plays and one that runs on to the timeline's end (or to the
/// last connected clip or marker beyond it), so that everything placed lies on
/// some element. A clip's transition belongs to the cut after it, into the clip
/// that starts there or into black. Connected clips hang on their parent when it
/// covers their start, else on the element under it; markers go to their own clip
/// when it covers their frame, else to the element under it. Points to the
/// timeline's clips and markers, so it lives no longer than the timeline.
struct TimelineXMLSpinePlan {
    struct Item {
        /// The primary clip; none for a gap that fills a hole.
        const Clip* clip = nullptr;
        qint64 offset = 0;
        qint64 duration = 0;
        /// Local time of the first frame (the source in of a clip).
        qint64 start = 0;
        QList<const Clip*> anchored;
        QList<const Marker*> markers;
        /// The transition at this item's end, with its place on the spine.
        std::optional<TransitionEffect> transition;
        qint64 transitionOffset = 0;
        qint64 transitionDuration = 0;

        qint64 end() const;
        bool covers(qint64 frame) const;
    };

    QList<Item> spine;
    /// Markers of connected clips, by clip id.
    QHash<QString, QList<const Marker*>> anchoredMarkers;
    /// Where the last spine element ends.
    qint64 end = 0;

    static TimelineXMLSpinePlan make(const Timeline& timeline, bool includeMarkers);
    /// A connected clip's lane: its layer, or 1 above (−1 below, for sound) when it has none.
    static qint64 laneOf(const Clip& clip);
};

} // namespace oryn
