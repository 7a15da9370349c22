#pragma once

#include <QObject>

namespace oryn {

class EditorSession;

/// The editor's operations around the playhead: extend edit (the nearer edge of a
/// storyline clip moves to the playhead, one "Trim Clip" undo step), match frame
/// and reveal in browser (the media browser selects the clip's asset), and go to
/// end (playback stops and the playhead goes to the timeline's end).
///
/// Where several selected clips could be meant, the earliest in the storyline is.
///
/// Main thread only; the session must outlive the handlers.
class PlayheadEditHandlers : public QObject {
    Q_OBJECT
public:
    explicit PlayheadEditHandlers(EditorSession& session, QObject* parent = nullptr);

    void performExtendEdit();
    void performMatchFrame();
    void revealSelectionInBrowser();
    void goToEnd();

private:
    EditorSession& m_session;
};

} // namespace oryn
