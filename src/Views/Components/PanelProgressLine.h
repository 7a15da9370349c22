#pragma once

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace oryn {

/// A panel at work (PanelKit::progressWithCancel()): the centred progress line, its
/// status text and the Cancel button (object name "cancelButton"), in `widget`.
struct PanelProgressLine {
    QWidget* widget = nullptr;
    QProgressBar* bar = nullptr;
    QLabel* text = nullptr;
    QPushButton* cancel = nullptr;
};

} // namespace oryn
