#pragma once

#include "Core/Engine/Timeline/TimelineViewport.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <utility>

namespace oryn {

/// The overview strip of the whole timeline: every clip as a bar (storyline in
/// the upper band, connected clips in the lower), marker ticks, the viewport box
/// and the playhead, scaled so the timeline fits the width. A press inside the
/// viewport box drags the viewport; anywhere else it seeks.
class ORYNTimelineMinimap : public QWidget {
    Q_OBJECT
public:
    ORYNTimelineMinimap(std::function<void(qint64)> onSeek, std::function<void(qint64)> onViewportScroll,
                        QWidget* parent = nullptr);
    void setInputs(const Timeline& timeline, qint64 playheadFrame, TimelineViewport viewport);
    bool isDraggingViewport() const { return m_draggingViewport; }
    QSize sizeHint() const override { return {400, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step(double x);
    /// The timeline's length as the strip scales it, kept with the timeline.
    qint64 totalFrames() const;

    std::function<void(qint64)> m_onSeek;
    std::function<void(qint64)> m_onViewportScroll;
    Timeline m_timeline;
    /// The clips' bars as drawn at m_runsSize: runs of touching clips of one colour.
    /// They follow from the clips alone, so a playhead or viewport move (each a
    /// repaint) draws the kept runs instead of walking every clip again.
    QList<std::pair<QRectF, QColor>> m_runs;
    QSize m_runsSize;
    mutable qint64 m_totalFrames = 0;
    qint64 m_playhead = 0;
    TimelineViewport m_viewport;
    bool m_draggingViewport = false;
    double m_pressX = 0;
};

} // namespace oryn
