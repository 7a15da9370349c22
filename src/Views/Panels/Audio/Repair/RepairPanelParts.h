#pragma once

#include <QString>

class QLabel;
class QProgressBar;
class QWidget;

namespace oryn {

/// The pieces the audio repair panels share.
namespace RepairPanelParts {
/// A row of a fixed-width label (9 pt, secondary), `control` and a value label
/// (9 pt, in `valueColor`, fixed width, trailing).
QWidget* labelledRow(const QString& label, int labelWidth, QWidget* control, QLabel* value, QWidget* parent);
/// A value label for labelledRow.
QLabel* valueLabel(int width, const QColor& color, QWidget* parent);
/// The thin accent progress bar shown while a render runs (3 points high, 0…1000).
QProgressBar* renderProgress(QWidget* parent);
/// Status text in the success colour, or the failure colour when `failed`.
void showStatus(QLabel* label, const QString& text, bool failed);
} // namespace RepairPanelParts

} // namespace oryn
