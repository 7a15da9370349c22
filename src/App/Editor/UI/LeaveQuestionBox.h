#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace oryn::app {

/// The warning box asked before an editor is left: a destructive button that lets
/// the close go on and "Cancel", the default (and Escape), that keeps everything.
struct LeaveQuestionBox {
    QString objectName;
    QString title;
    QString text;
    QString goOnButton;
    QString goOnName;
    QString cancelName;

    /// Runs the box (by default `exec()`; tests answer it themselves); true when
    /// the destructive button was pressed.
    bool ask(QWidget* parent, const std::function<void(QMessageBox&)>& run) const;
};

} // namespace oryn::app
