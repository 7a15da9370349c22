#pragma once

#include <QPointer>
#include <QWidget>

namespace oryn {

class EditorSession;
class ORYNViewerPanel;
class SyncCoalescer;

/// The program monitor of the editor window: the viewer panel over the
/// session's store, transport and player caches, fed from the window state and
/// answering the panel's buttons with the window's rules (focus, zoom, viewer
/// mode, timecode jump, transport moves, save frame).
class EditorViewerZone : public QWidget {
    Q_OBJECT
public:
    /// `onSaveFrame` empty hides the panel's save-frame control.
    EditorViewerZone(EditorSession& session, std::function<void()> onSaveFrame, QWidget* parent = nullptr);
    ORYNViewerPanel* panel() const { return m_panel; }
    /// The badge of the pending AI draft, while there is one.
    QWidget* draftBadge() const { return m_draftBadge; }
    /// Pushes the window state into the panel now (tests).
    void syncNow();

private:
    void sync();
    void syncDraftBadge();
    std::optional<QString> nowPlayingClipName() const;

    EditorSession& m_session;
    ORYNViewerPanel* m_panel = nullptr;
    SyncCoalescer* m_sync = nullptr;
    bool m_hasSynced = false;
    QPointer<QWidget> m_draftBadge;
    QString m_draftID;
};

} // namespace oryn
