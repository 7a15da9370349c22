#pragma once

class QPushButton;

namespace oryn {

/// The two looks of the Creator OS home screen's row buttons. They change a
/// button's appearance only.
namespace DashboardButtonStyles {
/// Semibold 11 pt text on the accent, at 0.75 opacity while pressed.
void applyPrimary(QPushButton* button);
/// Regular 11 pt accent text on an accent tint of 0.1, 0.15 while pressed.
void applySecondary(QPushButton* button);
} // namespace DashboardButtonStyles

} // namespace oryn
