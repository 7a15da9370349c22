#pragma once

#include "Views/Editor/Timeline/Panel/PanelButton.h"

namespace oryn {

/// Row looks the panel's popovers share.
namespace PanelRows {

/// A section title ("SNAPPING", "PRESETS") in 9-point semibold.
QWidget* sectionTitle(const QString& text, QMargins padding);
/// A menu-like row: symbol in a 16-point column, label, and at the right edge an
/// optional state mark.
PanelButtonLook row(const QString& symbol, double symbolSize, const QColor& symbolColor, const QString& label);

} // namespace PanelRows

} // namespace oryn
