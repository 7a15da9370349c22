#pragma once

#include "AI/Controls/AIControlsCommands.h"

#include <QPushButton>

namespace oryn {

/// One quick-action tile of the Auto mode: its symbol over its label on a
/// rounded panel, accent and lighter while the pointer is over it.
class AIActionTile : public QPushButton {
    Q_OBJECT
public:
    explicit AIActionTile(const AIActionItem& action, QWidget* parent = nullptr);
    const AIActionItem& action() const { return m_action; }
    bool isHovered() const { return m_hovered; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AIActionItem m_action;
    bool m_hovered = false;
};

} // namespace oryn
