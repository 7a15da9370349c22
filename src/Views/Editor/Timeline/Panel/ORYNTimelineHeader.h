#pragma once

#include "TimelineCanvas/TimelineHeaderFacts.h"
#include "TimelineCanvas/TimelinePanelActions.h"
#include "TimelineCanvas/TimelinePanelState.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace oryn {

class ORYNSnapOptionsPopover;
class ORYNTimelineAppearancePopover;
class PanelPopover;

/// The control row at the top of the timeline panel: index toggle and tabs, tool
/// picker, in/out range with subclip, destination lanes, the timeline's facts with
/// the zoom menu, and the toolbar of view switches; under it, while a background
/// render runs, its progress strip. It owns only whether its two popovers are open.
class ORYNTimelineHeader : public QWidget {
    Q_OBJECT
public:
    /// `panelActions` are the panel's actions; `onOpenRoles` is the panel's roles
    /// action, and the three binding entries report the header's binding changes.
    ORYNTimelineHeader(TimelinePanelActions actions, std::function<void()> onOpenRoles, QWidget* parent = nullptr);
    ~ORYNTimelineHeader() override;
    void setInputs(const TimelinePanelState& state, const TimelineHeaderFacts& facts);

    bool showAppearancePopover() const { return m_showAppearance; }
    bool showSnapPopover() const { return m_showSnap; }
    void setShowAppearancePopover(bool show);
    void setShowSnapPopover(bool show);
    ORYNTimelineAppearancePopover* appearancePopover() const;
    ORYNSnapOptionsPopover* snapPopover() const;

    /// A control by its hover help or label ("Index", "Add Lane", "Select (A)", "Subclip" …), for tests.
    QAbstractButton* control(const QString& helpOrLabel) const;
    /// The zoom menu (built fresh for each press).
    QMenu* zoomMenu() const { return m_zoomMenu; }
    /// The texts of the facts group, left to right.
    QStringList factTexts() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    /// Puts `fresh` in the row where `group` is and lets the old group go.
    void replaceGroup(QWidget*& group, QWidget* fresh);
    QWidget* buildIndexGroup();
    QWidget* buildTools();
    QWidget* buildInOut();
    QWidget* buildFacts();
    QWidget* buildToolbar();
    void openZoomMenu(QWidget* anchor);

    TimelinePanelActions m_actions;
    std::function<void()> m_onOpenRoles;
    TimelinePanelState m_state;
    TimelineHeaderFacts m_facts;
    bool m_built = false;
    bool m_showAppearance = false;
    bool m_showSnap = false;
    QWidget* m_row = nullptr;
    QWidget* m_indexGroup = nullptr;
    QWidget* m_toolsGroup = nullptr;
    QWidget* m_factsRow = nullptr;
    QWidget* m_toolbarGroup = nullptr;
    QPointer<QWidget> m_appearanceAnchor;
    QPointer<QWidget> m_snapAnchor;
    QPointer<PanelPopover> m_appearancePopover;
    QPointer<PanelPopover> m_snapPopover;
    QPointer<QMenu> m_zoomMenu;
};

} // namespace oryn
