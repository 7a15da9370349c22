#pragma once

#include <QWidget>

namespace oryn {

class PerformanceHUD;

/// The compact dark strip of FPS, memory and AI time. Draws nothing while the HUD is
/// hidden; while shown it redraws at most every 1/60 s and counts each drawn frame.
class ORYNPerformanceHUDOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ORYNPerformanceHUDOverlay(PerformanceHUD& hud, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    /// Stops the redraw loop (tests and still renders); frames still count per paint.
    void setAnimating(bool animating);

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    void sync();

    PerformanceHUD& m_hud;
    int m_timerId = 0;
    bool m_animating = true;
};

} // namespace oryn
