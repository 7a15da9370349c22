/*
 * Declares a painted bar meter whose clock and source of numbers are passed in, so that a caller
 * can control both the timing and the levels.
 */
#pragma once

#include "Platform/Foundation/Scheduler.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace oryn {

/// Eight generated level bars over the timeline: random while playing, falling when stopped.
class ORYNAudioMonitorOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioMonitorOverlay(bool isPlaying, Scheduler& scheduler = Scheduler::shared(),
                                     std::function<double()> random = {}, QWidget* parent = nullptr);
    ~ORYNAudioMonitorOverlay() override;
    void setPlaying(bool isPlaying);
    const QList<double>& levels() const { return m_levels; }
    bool hasTimer() const { return m_timer != 0; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void startMeter();
    void flattenMeter();
    void stopTimer();
    void tick(bool playing);
    void flattenTick();

    bool m_playing;
    // Held by reference, so the scheduler must outlive this widget.
    Scheduler& m_scheduler;
    std::function<double()> m_random;
    QList<double> m_levels;
    // Zero stands for no timer, which is what hasTimer tests; a running one is known by its
    // non-zero task id.
    Scheduler::TaskId m_timer = 0;
};

} // namespace oryn
