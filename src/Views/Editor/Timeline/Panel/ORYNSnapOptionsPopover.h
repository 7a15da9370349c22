#pragma once

#include "Core/Models/Timeline/SnapOptions.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// The snapping switch and the four snap targets. A click on "Enable Snapping"
/// asks for the toggle; a click on a target reports the whole new options with
/// that one field inverted. Keeps no state.
class ORYNSnapOptionsPopover : public QWidget {
    Q_OBJECT
public:
    ORYNSnapOptionsPopover(bool snappingEnabled, SnapOptions options, std::function<void()> onToggleSnapping,
                           std::function<void(SnapOptions)> onOptionsChange, QWidget* parent = nullptr);
    void setInputs(bool snappingEnabled, SnapOptions options);
    /// Rows top to bottom: "Enable Snapping", "Clip Edges", "Playhead", "Markers", "Beat Grid".
    QList<PanelButton*> rows() const { return m_rows; }

private:
    void restyle();

    bool m_enabled;
    SnapOptions m_options;
    std::function<void()> m_onToggle;
    std::function<void(SnapOptions)> m_onChange;
    QList<PanelButton*> m_rows;
};

} // namespace oryn
