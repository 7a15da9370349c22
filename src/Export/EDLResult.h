#pragma once

#include "Export/EDLLaneList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace oryn {

/// An edit decision list and what the caller should tell the user about it.
struct EDLResult {
    QString text;
    /// Events written (a dissolve's two lines are one event).
    qint64 eventCount = 0;
    /// Sound tracks beyond the main one ("A2", …) that hold connected clips.
    QStringList extraTracks;
    /// One list per lane of connected pictures, lowest first.
    QList<EDLLaneList> pictureLanes;
    /// What the list cannot hold, one short phrase each ("adjustment clip “Grade”").
    QStringList notWritten;

    /// One sentence for the status line: the events, the extra tracks, the lists of
    /// the picture lanes and what was left out.
    QString summary() const;

    bool operator==(const EDLResult&) const = default;
};

} // namespace oryn
