/*
 * Declares a fixed-size button that keeps its own on state, changed through setActive().
 */
#pragma once

#include <QAbstractButton>

#include <functional>

namespace oryn {

/// A show/hide toggle for a panel.
class ORYNToolbarToggle : public QAbstractButton {
    Q_OBJECT
public:
    ORYNToolbarToggle(const QString& icon, bool active, const QString& tooltip, std::function<void()> action,
                      QWidget* parent = nullptr);
    void setActive(bool active);
    QSize sizeHint() const override { return {28, 28}; }

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    QString m_icon;
    // Separate from the checked state of QAbstractButton, so isChecked() does not report it.
    bool m_active;
    QString m_tooltip;
    bool m_hovered = false;
};

} // namespace oryn
