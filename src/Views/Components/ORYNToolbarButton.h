#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace oryn {

/// A square toolbar icon button: active highlight, optional disabled reason, shortcut
/// hint, the standard tooltip and a tooltip card that opens after 0.5 s of hovering.
class ORYNToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    ORYNToolbarButton(const QString& icon, const QString& tooltip, std::function<void()> action,
                      std::optional<QString> disabledReason = std::nullopt, bool isActive = false,
                      const QString& shortcut = {}, Scheduler& scheduler = Scheduler::shared(),
                      QWidget* parent = nullptr);
    ~ORYNToolbarButton() override;

    QString fullTooltip() const;
    /// Changes what the button says and whether it refuses clicks (with the reason),
    /// for a button whose command comes and goes while it is shown.
    void setState(const QString& tooltip, std::optional<QString> disabledReason);
    const std::optional<QString>& disabledReason() const { return m_disabledReason; }
    bool hovered() const { return m_hovered; }
    bool showsDelayedTooltip() const { return m_card != nullptr && m_card->isVisible(); }
    QColor iconColor() const;
    QColor faceBackground() const;
    QSize sizeHint() const override { return {28, 30}; }

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void setHovered(bool hovered);

    QString m_icon;
    QString m_tooltip;
    std::optional<QString> m_disabledReason;
    bool m_active;
    QString m_shortcut;
    Scheduler& m_scheduler;
    bool m_hovered = false;
    Scheduler::TaskId m_task = 0;
    QWidget* m_card = nullptr;
};

} // namespace oryn
