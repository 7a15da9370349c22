#include "Views/Editor/Timeline/Panel/ORYNTrimSubModeStrip.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QHBoxLayout>

namespace oryn {

namespace {

struct ModeRow {
    TrimSubMode mode;
    const char* label;
    const char* symbol;
    const QColor& (*accent)();
    const char* shortcut;
};

const ModeRow kModes[] = {
    {TrimSubMode::ripple, "Ripple", "arrow.left.and.right", &ZODColor::textPrimary, "Shift+R"},
    {TrimSubMode::roll, "Roll", "arrow.left.and.line.vertical.and.arrow.right", &ZODColor::teal, "Shift+T"},
    {TrimSubMode::slip, "Slip", "rectangle.and.arrow.up.right.and.arrow.down.left", &ZODColor::orange, "Shift+Y"},
    {TrimSubMode::slide, "Slide", "arrow.left.arrow.right.square", &ZODColor::aiPurple, "Shift+U"},
};

} // namespace

ORYNTrimSubModeStrip::ORYNTrimSubModeStrip(TrimSubMode activeMode, std::function<void(TrimSubMode)> onSelect,
                                           QWidget* parent)
    : QWidget(parent)
    , m_active(activeMode)
    , m_onSelect(std::move(onSelect))
{
    setFixedHeight(22);
    PanelKit::fill(this, ZODColor::bgPanel());
    auto* row = PanelKit::row(this);
    auto* title = PanelKit::label(QStringLiteral("Trim:"), 10, ORYNFontWeight::medium, ZODColor::textSecondary());
    title->setContentsMargins(12, 0, 8, 0);
    row->addWidget(title);
    for (const ModeRow& m : kModes) {
        auto* button = new PanelButton({}, [this, mode = m.mode] {
            if (m_onSelect)
                m_onSelect(mode);
        });
        button->setToolTip(QString::fromUtf8(m.label) + QStringLiteral(" (") + QString::fromUtf8(m.shortcut)
                           + QStringLiteral(")"));
        row->addWidget(button);
        row->addSpacing(2);
        m_buttons.append(button);
    }
    row->addStretch(1);
    auto* hint = PanelKit::label(QStringLiteral("Shift+R/T/Y/U to switch"), 9, ORYNFontWeight::regular,
                                 ZODColor::textDisabled());
    hint->setContentsMargins(0, 0, 12, 0);
    row->addWidget(hint);
    restyle();
}

void ORYNTrimSubModeStrip::setActiveMode(TrimSubMode mode)
{
    if (mode == m_active)
        return;
    m_active = mode;
    restyle();
}

PanelButton* ORYNTrimSubModeStrip::button(TrimSubMode mode) const
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i)
        if (kModes[i].mode == mode)
            return m_buttons[i];
    return nullptr;
}

void ORYNTrimSubModeStrip::restyle()
{
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        const ModeRow& m = kModes[i];
        const bool lit = m.mode == m_active;
        const QColor colour = lit ? m.accent() : ZODColor::textSecondary();
        PanelButtonLook look;
        look.symbol = QString::fromUtf8(m.symbol);
        look.symbolSize = 9;
        look.symbolColor = colour;
        look.text = QString::fromUtf8(m.label);
        look.textSize = 10;
        look.weight = ORYNFontWeight::medium;
        look.textColor = colour;
        if (lit) {
            look.fill = ZODColor::withOpacity(m.accent(), 0.18);
            look.border = ZODColor::withOpacity(m.accent(), 0.5);
        }
        m_buttons[i]->setLook(look);
    }
}

} // namespace oryn
