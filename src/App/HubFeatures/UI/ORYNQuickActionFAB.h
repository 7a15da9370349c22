#pragma once

#include "App/HubFeatures/HabitAction.h"

#include <QList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QVBoxLayout;

namespace oryn {

class ActivityCenter;

/// The floating quick-action button: a round "sparkles" button that unfolds a
/// menu of the user's most used actions, counted from the activity log each time
/// it is shown or pressed. Choosing a row sends its command and folds the menu.
/// Sized to its content and anchored by the host at its bottom-right corner.
class ORYNQuickActionFAB : public QWidget {
    Q_OBJECT

public:
    /// The round main button's box: one row of the window's command bars high.
    static constexpr int kButtonSize = 36;

    ORYNQuickActionFAB(ActivityCenter& activity, std::function<void(const QString& command)> onCommand,
                       QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    const QList<HabitAction>& actions() const { return m_actions; }
    QAbstractButton* mainButton() const { return m_main; }
    /// The menu's rows, top to bottom.
    QList<QAbstractButton*> rows() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void setExpanded(bool expanded);

    ActivityCenter& m_activity;
    std::function<void(const QString&)> m_onCommand;
    bool m_expanded = false;
    QList<HabitAction> m_actions;
    QWidget* m_menu = nullptr;
    QVBoxLayout* m_menuRows = nullptr;
    QAbstractButton* m_main = nullptr;
};

} // namespace oryn
