#pragma once

#include "Core/Store/CompoundCrumb.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

class PanelButton;

/// The path of compound clips the user came through: "Exit", then one button per
/// crumb (outermost first), then the "Compound" badge. Reports clicks only.
class ORYNCompoundBreadcrumb : public QWidget {
    Q_OBJECT
public:
    ORYNCompoundBreadcrumb(QList<CompoundCrumb> crumbs, std::function<void(const QString&)> onTap,
                           std::function<void()> onExit, QWidget* parent = nullptr);
    void setCrumbs(QList<CompoundCrumb> crumbs);
    PanelButton* exitButton() const { return m_exit; }
    /// The crumb buttons, in order.
    QList<PanelButton*> crumbButtons() const { return m_buttons; }

private:
    void rebuild();

    QList<CompoundCrumb> m_crumbs;
    std::function<void(const QString&)> m_onTap;
    std::function<void()> m_onExit;
    PanelButton* m_exit = nullptr;
    QList<PanelButton*> m_buttons;
};

} // namespace oryn
