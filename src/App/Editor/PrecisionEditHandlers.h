#pragma once

#include <QObject>

namespace oryn {

class EditorSession;
struct Clip;

/// Edits around the window's In and Out marks and single edit points: a subclip
/// of the clip under the In–Out range, playing the range once, and the precision
/// editor that rolls one cut frame by frame.
///
/// Each document change is one undo step; guards the user can fix say so with
/// tone `blocked`. Main thread only; the session must outlive the handlers.
class PrecisionEditHandlers : public QObject {
    Q_OBJECT
public:
    explicit PrecisionEditHandlers(EditorSession& session, QObject* parent = nullptr);

    /// Copies the part of the clip spanning In…Out into a new clip ten frames
    /// after Out ("Add Clip"), then clears the marks.
    void createSubclip();
    /// Plays from In to Out once and stops at Out.
    void playInToOut();

    /// Opens the precision editor on the cut at the end of `clip`, when a clip of
    /// the same lane starts exactly there; otherwise does nothing.
    void openPrecisionEditor(const Clip& clip);
    /// The panel's roll: moves the cut by `delta` frames ("Roll Trim") and sets the
    /// panel's edit frame to where the cut is afterwards.
    void rollPrecisionEdit(qint64 delta);
    /// The panel's close: hides it; the clips and edit frame stay.
    void closePrecisionEditor();

private:
    EditorSession& m_session;
};

} // namespace oryn
