#pragma once

#include "Core/Models/Workspace/ORYNInspectorTab.h"

#include <QWidget>

class QVariantAnimation;

namespace oryn {

class SymbolView;

/// The hint the inspector column shows on a clip tab while nothing is selected: a
/// tinted badge with the tab's symbol, "Select a Clip", one sentence for the tab,
/// and an arrow that bobs toward the timeline below while the hint is on screen.
class ORYNInspectorEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit ORYNInspectorEmptyState(ORYNInspectorTab tab, QWidget* parent = nullptr);

    static QString badgeSymbol(ORYNInspectorTab tab);
    static QString explanation(ORYNInspectorTab tab);

    ORYNInspectorTab tab() const { return m_tab; }
    /// How far the hint arrow is pushed down, in points.
    double arrowOffset() const { return m_arrowOffset; }
    bool isBobbing() const;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    ORYNInspectorTab m_tab;
    double m_arrowOffset = 0;
    SymbolView* m_arrow;
    QWidget* m_arrowHolder;
    QVariantAnimation* m_bob;
};

} // namespace oryn
