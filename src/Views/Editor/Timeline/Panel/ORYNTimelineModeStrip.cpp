#include "Views/Editor/Timeline/Panel/ORYNTimelineModeStrip.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace oryn {

const QList<std::tuple<QString, QString, QString>>& ORYNTimelineModeStrip::aiActions()
{
    static const QList<std::tuple<QString, QString, QString>> actions{
        {QStringLiteral("Check"), QStringLiteral("magnifyingglass"), QStringLiteral("check timeline readiness")},
        {QStringLiteral("Fix"), QStringLiteral("wand.and.stars"), QStringLiteral("fix pacing color and audio safely")},
        {QStringLiteral("Next"), QStringLiteral("arrow.right.circle"), QStringLiteral("suggest next edit")},
        {QStringLiteral("Draft"), QStringLiteral("doc.badge.plus"), QStringLiteral("draft alternate edit")},
        {QStringLiteral("Compare"), QStringLiteral("rectangle.split.2x1"), QStringLiteral("compare original vs draft")},
    };
    // Applying and rejecting the draft are the two buttons after these, which act
    // on the pending draft itself; chips of the same names would show the pair twice.
    return actions;
}

ORYNTimelineModeStrip::ORYNTimelineModeStrip(ORYNTimelineModeTab selected, bool hasPendingAIDraft, Actions actions,
                                             QWidget* parent)
    : QWidget(parent)
    , m_selected(selected)
    , m_pending(hasPendingAIDraft)
    , m_actions(std::move(actions))
{
    PanelKit::fill(this, ZODColor::bgDeep());
    PanelKit::row(this, {8, 4, 8, 4}, 8);
    rebuild();
}

void ORYNTimelineModeStrip::setInputs(ORYNTimelineModeTab selected, bool hasPendingAIDraft)
{
    if (selected == m_selected && hasPendingAIDraft == m_pending)
        return;
    m_selected = selected;
    m_pending = hasPendingAIDraft;
    rebuild();
}

void ORYNTimelineModeStrip::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    PanelKit::clear(row);
    m_tabs.clear();
    m_ai.clear();
    auto* tabs = new QWidget;
    auto* tabRow = PanelKit::row(tabs, {}, 4);
    for (const ORYNTimelineModeTab tab : allCases<ORYNTimelineModeTab>()) {
        const bool on = tab == m_selected;
        PanelButtonLook look;
        look.text = rawValue(tab);
        look.textSize = 11;
        look.weight = ORYNFontWeight::semibold;
        look.textColor = on ? ZODColor::textPrimary() : ZODColor::textSecondary();
        if (on)
            look.fill = ZODColor::bgHover();
        look.padding = {12, 4, 12, 4};
        auto* button = new PanelButton(look, [this, tab] {
            m_selected = tab;
            if (m_actions.onSelect)
                m_actions.onSelect(tab);
            rebuild();
        });
        tabRow->addWidget(button);
        m_tabs.append(button);
    }
    row->addWidget(tabs);
    if (m_selected == ORYNTimelineModeTab::ai) {
        row->addWidget(PanelLine::vertical(16));
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidgetResizable(true);
        scroll->viewport()->setAutoFillBackground(false);
        auto* content = new QWidget;
        content->setAutoFillBackground(false);
        auto* chips = PanelKit::row(content, {}, 4);
        for (const auto& [label, symbol, command] : aiActions()) {
            PanelButtonLook look;
            look.symbol = symbol;
            look.symbolSize = 9;
            look.symbolColor = ZODColor::withOpacity(ZODColor::aiPurple(), 0.9);
            look.text = label;
            look.textSize = 10;
            look.weight = ORYNFontWeight::semibold;
            look.textColor = look.symbolColor;
            look.fill = ZODColor::bgPanel();
            look.border = ZODColor::withOpacity(ZODColor::aiPurple(), 0.3);
            look.borderWidth = 0.5;
            auto* chip = new PanelButton(look, [this, command] {
                if (m_actions.onAICommand)
                    m_actions.onAICommand(command);
            });
            chips->addWidget(chip);
            m_ai.append(chip);
        }
        chips->addWidget(PanelLine::vertical(14, 0.5));
        PanelButtonLook apply;
        apply.symbol = QStringLiteral("checkmark");
        apply.symbolSize = 9;
        apply.symbolColor = ZODColor::textPrimary();
        apply.text = QStringLiteral("Apply");
        apply.textSize = 10;
        apply.weight = ORYNFontWeight::semibold;
        apply.textColor = ZODColor::textPrimary();
        apply.fill = m_pending ? ZODColor::withOpacity(ZODColor::bgSelected(), 0.55) : ZODColor::bgPanel();
        auto* applyButton = new PanelButton(apply, [this] {
            if (m_actions.onApplyAIDraft)
                m_actions.onApplyAIDraft();
        });
        applyButton->setEnabled(m_pending);
        PanelButtonLook reject = apply;
        reject.symbol = QStringLiteral("xmark");
        reject.text = QStringLiteral("Reject");
        reject.symbolColor = m_pending ? ZODColor::textSecondary() : ZODColor::textDisabled();
        reject.textColor = reject.symbolColor;
        reject.fill = ZODColor::bgPanel();
        auto* rejectButton = new PanelButton(reject, [this] {
            if (m_actions.onRejectAIDraft)
                m_actions.onRejectAIDraft();
        });
        rejectButton->setEnabled(m_pending);
        chips->addWidget(applyButton);
        chips->addWidget(rejectButton);
        chips->addStretch(1);
        m_ai << applyButton << rejectButton;
        scroll->setWidget(content);
        scroll->setFixedHeight(content->sizeHint().height());
        row->addWidget(scroll, 1);
    } else {
        row->addStretch(1);
    }
}

} // namespace oryn
