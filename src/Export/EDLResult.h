#pragma once

#include <QString>
#include <QStringList>

namespace oryn {

/// An edit decision list and what the caller should tell the user about it.
struct EDLResult {
    QString text;
    /// Events written (a dissolve's two lines are one event).
    qint64 eventCount = 0;
    /// Tracks beyond the main picture and sound ("V2", "A2", …) that hold connected clips.
    QStringList extraTracks;
    /// What the list cannot hold, one short phrase each ("adjustment clip “Grade”").
    QStringList notWritten;

    /// One sentence for the status line: the events, the extra tracks and what was left out.
    QString summary() const;

    bool operator==(const EDLResult&) const = default;
};

} // namespace oryn
