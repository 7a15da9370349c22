#pragma once

#include <QColor>
#include <QWidget>

namespace oryn {

/// An indeterminate progress ring: a turning arc, animated only while shown.
class EditorBusySpinner : public QWidget {
    Q_OBJECT
public:
    EditorBusySpinner(int diameter, const QColor& color, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    int m_diameter;
    QColor m_color;
    int m_angle = 0;
    int m_timer = 0;
};

} // namespace oryn
