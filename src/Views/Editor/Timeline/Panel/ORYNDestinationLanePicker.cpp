#include "Views/Editor/Timeline/Panel/ORYNDestinationLanePicker.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QHBoxLayout>

namespace oryn {

namespace {

struct LaneToggle {
    const char* label;
    bool DestinationLanes::*field;
    const QColor& (*color)();
};

const LaneToggle kLanes[] = {
    {"V1", &DestinationLanes::video, &ZODColor::roleVideo},
    {"A1", &DestinationLanes::audio1, &ZODColor::roleDialogue},
    {"A2", &DestinationLanes::audio2, &ZODColor::roleMusic},
};

} // namespace

ORYNDestinationLanePicker::ORYNDestinationLanePicker(DestinationLanes lanes,
                                                     std::function<void(DestinationLanes)> onChange, QWidget* parent)
    : QWidget(parent)
    , m_lanes(lanes)
    , m_onChange(std::move(onChange))
{
    auto* row = PanelKit::row(this, {4, 0, 4, 0}, 4);
    for (const LaneToggle& t : kLanes) {
        auto* toggle = new PanelButton({}, [this, field = t.field] {
            DestinationLanes next = m_lanes;
            next.*field = !(next.*field);
            if (m_onChange)
                m_onChange(next);
        });
        row->addWidget(toggle);
        m_toggles.append(toggle);
    }
    restyle();
}

void ORYNDestinationLanePicker::setLanes(DestinationLanes lanes)
{
    if (lanes == m_lanes)
        return;
    m_lanes = lanes;
    restyle();
}

void ORYNDestinationLanePicker::restyle()
{
    for (qsizetype i = 0; i < m_toggles.size(); ++i) {
        const LaneToggle& t = kLanes[i];
        const bool on = m_lanes.*(t.field);
        PanelButtonLook look;
        look.text = QString::fromUtf8(t.label);
        look.textSize = 9;
        look.weight = ORYNFontWeight::bold;
        look.monospaced = true;
        look.textColor = on ? t.color() : ZODColor::textDisabled();
        look.fixedSize = QSize(20, 16);
        look.padding = {};
        if (on)
            look.fill = ZODColor::withOpacity(t.color(), 0.18);
        look.border = on ? ZODColor::withOpacity(t.color(), 0.5) : ZODColor::borderSubtle();
        look.borderWidth = 0.5;
        m_toggles[i]->setLook(look);
        m_toggles[i]->setToolTip(look.text
                                 + (on ? QStringLiteral(" enabled — editing operations target this track")
                                       : QStringLiteral(" disabled — editing operations skip this track")));
    }
}

} // namespace oryn
