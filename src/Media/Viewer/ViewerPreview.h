#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;

/// A look at the timeline as it would be, shown in the editor's viewer without
/// any edit: a panel hands over a changed copy of the current timeline while the
/// pointer rests on a choice (a grade preset under the pointer), and takes it
/// back when the pointer leaves. The viewer draws the copy while one is set and
/// the timeline itself otherwise; nothing else reads it, so the document, the
/// undo history and the export never see a preview.
///
/// A preview belongs to the document as it was when it was set: the next edit
/// ends it, so the viewer never shows a stale copy over newer work.
///
/// One per editor store. Main thread only.
class ViewerPreview : public QObject {
    Q_OBJECT
public:
    static ViewerPreview& of(EditorStore& store);

    /// Shows `timeline` (a changed copy of the current one) in the viewer until
    /// `clear()`, another `show` or the next edit.
    void show(const Timeline& timeline);
    /// Back to the timeline itself; nothing happens when no preview is shown.
    void clear();
    /// The timeline shown instead of the current one; none without a preview.
    const std::optional<Timeline>& timeline() const { return m_timeline; }
    /// Counts every change of what is previewed, so a reader can tell two previews apart.
    quint64 generation() const { return m_generation; }

Q_SIGNALS:
    void changed();

private:
    explicit ViewerPreview(EditorStore& store);

    EditorStore& m_store;
    std::optional<Timeline> m_timeline;
    qint64 m_mutationCount = 0;
    quint64 m_generation = 0;
};

} // namespace oryn
