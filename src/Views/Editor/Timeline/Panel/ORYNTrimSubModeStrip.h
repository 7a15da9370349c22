#pragma once

#include "Core/Store/TrimSubMode.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// "Trim:" and one button per trim sub-mode (ripple, roll, slip, slide), the
/// active one lit in its own colour, and the keyboard hint. Reports clicks only;
/// without `onSelect` a click does nothing.
class ORYNTrimSubModeStrip : public QWidget {
    Q_OBJECT
public:
    ORYNTrimSubModeStrip(TrimSubMode activeMode, std::function<void(TrimSubMode)> onSelect, QWidget* parent = nullptr);
    void setActiveMode(TrimSubMode mode);
    TrimSubMode activeMode() const { return m_active; }
    PanelButton* button(TrimSubMode mode) const;

private:
    void restyle();

    TrimSubMode m_active;
    std::function<void(TrimSubMode)> m_onSelect;
    QList<PanelButton*> m_buttons;
};

} // namespace oryn
