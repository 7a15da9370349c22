#pragma once

#include "TimelineCanvas/ORYNTimelineModeTab.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// The "User"/"AI" tabs at the top of the timeline panel; in AI mode also the AI
/// quick actions and Apply/Reject for a pending draft. The selected mode is the
/// panel's: a tab click reports it through `onSelect` and shows it at once.
class ORYNTimelineModeStrip : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(ORYNTimelineModeTab)> onSelect;
        std::function<void(const QString&)> onAICommand;
        std::function<void()> onApplyAIDraft;
        std::function<void()> onRejectAIDraft;
    };
    /// (label, symbol, command) of the AI quick actions, in order.
    static const QList<std::tuple<QString, QString, QString>>& aiActions();

    ORYNTimelineModeStrip(ORYNTimelineModeTab selected, bool hasPendingAIDraft, Actions actions,
                          QWidget* parent = nullptr);
    void setInputs(ORYNTimelineModeTab selected, bool hasPendingAIDraft);
    ORYNTimelineModeTab selectedTab() const { return m_selected; }
    QList<PanelButton*> tabs() const { return m_tabs; }
    /// The AI chips, then Apply and Reject; empty in User mode.
    QList<PanelButton*> aiButtons() const { return m_ai; }

private:
    void rebuild();

    ORYNTimelineModeTab m_selected;
    bool m_pending;
    Actions m_actions;
    QList<PanelButton*> m_tabs;
    QList<PanelButton*> m_ai;
    QWidget* m_aiGroup = nullptr;
};

} // namespace oryn
