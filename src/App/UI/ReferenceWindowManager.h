#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace oryn {
class EditorCommandCenter;
class EditorSession;
} // namespace oryn

namespace oryn::app {

class ReferenceWindow;

/// Opens free-standing windows that show a second view of the editor session the
/// main window has open, each with a command center of its own that no menu
/// reaches, and keeps them until they close or their session closes.
///
/// A reference window works on the open session itself (its store, history and
/// automatic saves), never on a second session of the package: two sessions of
/// one package would each write it and overwrite each other's edits.
class ReferenceWindowManager : public QObject {
    Q_OBJECT
public:
    static ReferenceWindowManager& shared();

    /// Opens one window on `session`, titled "<name> — Reference" (1440 × 900 where
    /// the screen allows, at least the main window's minimum), in front.
    ReferenceWindow* openReferenceWindow(EditorSession& session, const QString& projectName, const QStringList& tags);
    /// The open reference windows, oldest first.
    QList<QWidget*> referenceWindows() const;
    /// The open reference windows on `session`, oldest first.
    QList<ReferenceWindow*> windowsOn(const EditorSession& session) const;
    /// Closes and destroys at once every window on `session`; the session's owner
    /// calls it before the session closes, since the windows read it.
    void closeWindowsOn(const EditorSession& session);
    /// The command center of one reference window (owned by the window).
    static EditorCommandCenter* commandCenter(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<ReferenceWindow>> m_windows;
};

} // namespace oryn::app
