#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace oryn {
class EditorStore;
}

namespace oryn::app {

/// The question asked before a project closes, or the application quits, while
/// its editor is live: "Stop Stream and Close" (or "… and Quit") ends the broadcast
/// cleanly and lets the close go on; "Cancel", the default, keeps both the project
/// and the broadcast. Nothing is asked when nothing is live.
class LiveStreamLeaveQuestion {
public:
    enum class Leaving { closingProject, quitting };

    /// Runs the question box; by default `exec()`. Tests answer it themselves.
    using Runner = std::function<void(QMessageBox&)>;

    /// True when the close may go on (nothing live, or the stream was stopped).
    static bool ask(QWidget* parent, EditorStore& store, Leaving leaving, const Runner& run = {});

    static QString title() { return QStringLiteral("Stop the Live Stream?"); }
    /// "You are live on <platform>. Closing the project ends the broadcast." (or quitting ORYN).
    static QString text(const QString& platform, Leaving leaving);
    static QString stopButton(Leaving leaving);
};

} // namespace oryn::app
