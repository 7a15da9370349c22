#pragma once

#include <QColor>
#include <QWidget>

namespace oryn {

/// One card of the hub's grid: drawn as a rounded panel with a thin outline, its
/// labels laid out inside it by the caller, and acting as one button (click, Space
/// or Return). Not a QAbstractButton: the style polishes a button's labels back to
/// the button's own text colour.
class NovelFeatureCard : public QWidget {
    Q_OBJECT

public:
    explicit NovelFeatureCard(QWidget* parent = nullptr);

    /// Acts as if clicked.
    void click();

    void setOutline(const QColor& outline);
    const QColor& outline() const { return m_outline; }
    QSize sizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_outline;
    bool m_hovered = false;
};

} // namespace oryn
