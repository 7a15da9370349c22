#pragma once

#include "Core/Models/Timeline/DestinationLanes.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// V1, A1 and A2 toggles, each lit in its track's role colour while on. A click
/// reports the whole new lanes with that one lane inverted; no minimum is kept.
class ORYNDestinationLanePicker : public QWidget {
    Q_OBJECT
public:
    ORYNDestinationLanePicker(DestinationLanes lanes, std::function<void(DestinationLanes)> onChange,
                              QWidget* parent = nullptr);
    void setLanes(DestinationLanes lanes);
    QList<PanelButton*> toggles() const { return m_toggles; }

private:
    void restyle();

    DestinationLanes m_lanes;
    std::function<void(DestinationLanes)> m_onChange;
    QList<PanelButton*> m_toggles;
};

} // namespace oryn
