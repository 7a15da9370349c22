#pragma once

class QHBoxLayout;
class QPushButton;

namespace oryn {

/// The Cancel / apply row at the foot of a one-field sheet (PanelKit::footButtons()).
struct PanelFootButtons {
    QHBoxLayout* row = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* apply = nullptr;
};

} // namespace oryn
