#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace oryn {

/// One drawn row of a timeline index list: what the row shows, already worked out,
/// and the id or frame a click on it hands back. The list views paint these and
/// never look at the timeline themselves.
struct TimelineIndexRow {
    enum class Kind {
        clip, ///< a clip: playhead bar, role symbol, name, start time, length pill
        marker, ///< the compact marker row under the clips
        markerEntry, ///< a row of the Markers tab: kind symbol, title, time, to-do state
        section, ///< an upper-case section label
        divider, ///< a thin line
        tagEntry, ///< a tagged clip with its tag capsules
        caption, ///< a title or caption entry with its start and end
        word, ///< a transcript word
        redo, ///< an undone edit that can be redone (not clickable)
        history, ///< an undoable edit
        version, ///< a saved version
    };
    Kind kind = Kind::clip;
    /// The clip or marker id a click hands back (empty when the row hands none back).
    QString id;
    /// The frame a click seeks to (transcript words), or the clip's start.
    qint64 frame = 0;
    /// The clip's end (exclusive), for marking the row under the playhead.
    qint64 endFrame = 0;
    /// Undo steps a click runs (history rows: position + 1).
    qint64 undoCount = 0;
    QString symbol;
    QColor symbolColor;
    QString title;
    QString subtitle;
    /// Right-hand text: the length pill, the end time of a caption, a version's clip count.
    QString trailing;
    QString trailingSymbol;
    QColor trailingSymbolColor;
    QStringList tags;
    bool atPlayhead = false;
    bool selected = false;
    /// Current entry (caption or word under the playhead, the newest undo step).
    bool current = false;
    bool needsReview = false;
    bool aiGenerated = false;
    /// Index into the versions the row stands for.
    qsizetype versionIndex = -1;

    bool operator==(const TimelineIndexRow&) const = default;
};

} // namespace oryn
