#include "Views/Editor/Timeline/Panel/ORYNSnapOptionsPopover.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"
#include "Views/Editor/Timeline/Panel/PanelRows.h"

#include <QVBoxLayout>

namespace oryn {

namespace {

struct TargetRow {
    const char* label;
    const char* symbol;
    bool SnapOptions::*field;
};

const TargetRow kTargets[] = {
    {"Clip Edges", "rectangle.2.swap", &SnapOptions::toClipEdges},
    {"Playhead", "play.fill", &SnapOptions::toPlayhead},
    {"Markers", "flag.fill", &SnapOptions::toMarkers},
    {"Beat Grid", "metronome.fill", &SnapOptions::toBeatGrid},
};

} // namespace

ORYNSnapOptionsPopover::ORYNSnapOptionsPopover(bool snappingEnabled, SnapOptions options,
                                               std::function<void()> onToggleSnapping,
                                               std::function<void(SnapOptions)> onOptionsChange, QWidget* parent)
    : QWidget(parent)
    , m_enabled(snappingEnabled)
    , m_options(options)
    , m_onToggle(std::move(onToggleSnapping))
    , m_onChange(std::move(onOptionsChange))
{
    setFixedWidth(200);
    PanelKit::fill(this, ZODColor::ink2());
    auto* col = PanelKit::column(this, {0, 0, 0, 12});
    col->addWidget(PanelRows::sectionTitle(QStringLiteral("SNAPPING"), {12, 12, 12, 4}));
    auto* toggle = new PanelButton({}, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    col->addWidget(toggle);
    m_rows.append(toggle);
    col->addSpacing(4);
    col->addWidget(PanelLine::horizontal(ZODColor::borderSubtle()));
    col->addSpacing(4);
    col->addWidget(PanelRows::sectionTitle(QStringLiteral("SNAP TO"), {12, 0, 12, 4}));
    for (const TargetRow& t : kTargets) {
        auto* row = new PanelButton({}, [this, field = t.field] {
            SnapOptions next = m_options;
            next.*field = !(next.*field);
            if (m_onChange)
                m_onChange(next);
        });
        col->addWidget(row);
        m_rows.append(row);
    }
    restyle();
}

void ORYNSnapOptionsPopover::setInputs(bool snappingEnabled, SnapOptions options)
{
    m_enabled = snappingEnabled;
    m_options = options;
    restyle();
}

void ORYNSnapOptionsPopover::restyle()
{
    const auto look = [](const char* symbol, const char* label, bool on) {
        PanelButtonLook l =
            PanelRows::row(QString::fromUtf8(symbol), 11, on ? ZODColor::accent() : ZODColor::textDisabled(),
                           QString::fromUtf8(label));
        if (on) {
            l.trailingMark = QStringLiteral("checkmark");
            l.trailingMarkSize = 10;
            l.trailingMarkColor = ZODColor::accent();
        }
        return l;
    };
    m_rows[0]->setLook(look("link", "Enable Snapping", m_enabled));
    for (qsizetype i = 0; i < 4; ++i)
        m_rows[i + 1]->setLook(look(kTargets[i].symbol, kTargets[i].label, m_options.*(kTargets[i].field)));
}

} // namespace oryn
