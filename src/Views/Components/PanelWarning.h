#pragma once

class QLabel;
class QWidget;

namespace oryn {

/// The orange notice a panel shows over its content when its work failed: a
/// warning symbol and a wrapping message on a faint orange ground.
namespace PanelWarning {

/// The row, named "errorRow"; `text` receives its message label ("errorText").
QWidget* row(QWidget* parent, QLabel** text);

} // namespace PanelWarning

} // namespace oryn
