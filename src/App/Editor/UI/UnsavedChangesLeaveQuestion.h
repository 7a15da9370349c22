#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace oryn {
class EditorSession;
}

namespace oryn::app {

/// The question asked before a project closes, or the application quits, when
/// closing would lose changes (EditorSession::changesLostByClosing: a read-only
/// window with edits, changes since a save that failed or was refused): "Discard
/// Changes and Close" (or "… and Quit") lets the close go on; "Cancel", the
/// default, keeps the window and its changes. Nothing is asked when closing keeps
/// every change.
class UnsavedChangesLeaveQuestion {
public:
    enum class Leaving { closingProject, quitting };

    /// Runs the question box; by default `exec()`. Tests answer it themselves.
    using Runner = std::function<void(QMessageBox&)>;

    /// True when the close may go on (nothing would be lost, or the user chose to discard).
    static bool ask(QWidget* parent, const EditorSession& session, Leaving leaving, const Runner& run = {});

    static QString title() { return QStringLiteral("Discard Unsaved Changes?"); }
    static QString discardButton(Leaving leaving);
};

} // namespace oryn::app
