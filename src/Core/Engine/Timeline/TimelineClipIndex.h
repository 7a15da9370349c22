#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QHash>
#include <QString>

namespace oryn {

/// Every clip of one working copy of a timeline by its id, for edits that change
/// many clips at once. Built in one pass; each lookup is constant time, so an edit
/// of N clips costs O(N) where a lookup by the lookup rule per clip costs O(N²).
/// It follows the lookup rule (storyline first, then connected clips, first match
/// wins). It holds positions: clips may change in place, but adding, removing or
/// reordering clips of the timeline leaves it stale.
class TimelineClipIndex {
public:
    explicit TimelineClipIndex(Timeline& timeline);

    /// The clip with the id, or null, made this timeline's own (as any non-const
    /// access to a clip list does), so changes through it stay in this copy.
    Clip* find(const QString& id);
    /// The clip with the id as it stands, or null; never copies a list.
    const Clip* peek(const QString& id) const;
    /// The clip just appended to the connected clips is found too (an id found
    /// already stays with its first clip).
    void noteAppendedConnected(const QString& id);

private:
    struct Where {
        bool connected = false;
        qsizetype index = 0;
    };
    Timeline& m_timeline;
    QHash<QString, Where> m_where;
};

} // namespace oryn
