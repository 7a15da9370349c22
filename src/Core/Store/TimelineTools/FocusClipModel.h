#pragma once

#include "Core/Store/TimelineTools/FocusClip.h"

#include <QList>
#include <QObject>

namespace oryn {

class EditorStore;

/// The focus clip panel's model: the editor's selected clips (timeline order) as
/// the focus view, their focus marks and the last status, both kept for the whole
/// run. "Promote" makes a connected clip a storyline clip and "Demote" a storyline
/// clip a connected one, each one undo step; a clip already where it would go is
/// refused and named. Times read at the timeline's rate. Main thread only.
class FocusClipModel : public QObject {
    Q_OBJECT
public:
    explicit FocusClipModel(EditorStore& store, QObject* parent = nullptr);

    const QList<FocusClip>& clips() const { return m_clips; }
    qsizetype focusedCount() const;
    QString status() const;
    /// The status, or "<n> clips" before the first action.
    QString footerText() const;

    void toggleFocus(const QString& id);
    void promoteToStoryline(const QString& id);
    void demoteFromStoryline(const QString& id);

    /// "HH:MM:SS:FF" at the current timeline's rate.
    QString framesToTC(qint64 frames) const;
    /// The frame as the toolbar writes it at `fps`, the panel's times.
    static QString timecode(qint64 frames, double fps);
    /// "offset +12", "offset -5"; empty for 0.
    static QString offsetLabel(qint64 offset);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void setStatus(const QString& status);
    /// Promotes (or demotes) the clip, or says where it already is.
    void move(const QString& id, bool promote);
    QString nameOf(const QString& id) const;

    EditorStore& m_store;
    QList<FocusClip> m_clips;
};

} // namespace oryn
