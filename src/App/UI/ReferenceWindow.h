#pragma once

#include <QWidget>

#include <memory>

namespace oryn {
class EditorCommandCenter;
class EditorSession;
class EditorTimelineZone;
class EditorViewerZone;
} // namespace oryn

namespace oryn::app {

/// A second, free-standing window on the editor session the main window has open:
/// the program monitor above the timeline, both over the session's one store, so
/// an edit made here is the same document, the same undo history and the same
/// automatic save as the main window's. It never opens the package itself.
///
/// It has a command center of its own, which no menu reaches and which stays
/// empty: its keys go through the main window's shortcut router, so they act on
/// the same editor as the menus do. Closing it leaves the session untouched; the
/// session's owner closes it before the session closes.
class ReferenceWindow : public QWidget {
    Q_OBJECT
public:
    ReferenceWindow(EditorSession& session, const QString& projectName, QWidget* parent = nullptr);
    ~ReferenceWindow() override;

    EditorSession& session() const { return m_session; }
    EditorCommandCenter& commandCenter() const { return *m_center; }
    EditorViewerZone* viewerZone() const { return m_viewer; }
    EditorTimelineZone* timelineZone() const { return m_timeline; }

private:
    EditorSession& m_session;
    std::unique_ptr<EditorCommandCenter> m_center;
    EditorViewerZone* m_viewer = nullptr;
    EditorTimelineZone* m_timeline = nullptr;
};

} // namespace oryn::app
