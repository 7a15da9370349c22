#include "Views/Editor/Timeline/Panel/ORYNTimelineMinimap.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/TimelinePanelMath.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace oryn {

namespace M = TimelinePanelMath;

ORYNTimelineMinimap::ORYNTimelineMinimap(std::function<void(qint64)> onSeek,
                                         std::function<void(qint64)> onViewportScroll, QWidget* parent)
    : QWidget(parent)
    , m_onSeek(std::move(onSeek))
    , m_onViewportScroll(std::move(onViewportScroll))
{
    setFixedHeight(20);
    setCursor(Qt::PointingHandCursor);
}

void ORYNTimelineMinimap::setInputs(const Timeline& timeline, qint64 playheadFrame, TimelineViewport viewport)
{
    // The same clip lists (a playhead or viewport move) keep the bars and the length.
    const bool sameClips = m_timeline.primaryStoryline.sharesStorageWith(timeline.primaryStoryline)
        && m_timeline.connectedClips.sharesStorageWith(timeline.connectedClips)
        && m_timeline.durationFrames == timeline.durationFrames && m_timeline.markers == timeline.markers;
    if (!sameClips) {
        m_runs.clear();
        m_runsSize = {};
        m_totalFrames = 0;
    }
    m_timeline = timeline;
    m_playhead = playheadFrame;
    m_viewport = viewport;
    update();
}

qint64 ORYNTimelineMinimap::totalFrames() const
{
    if (m_totalFrames <= 0)
        m_totalFrames = M::minimapTotalFrames(m_timeline);
    return m_totalFrames;
}

void ORYNTimelineMinimap::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double w = width(), h = height();
    const double k = w / double(totalFrames());
    // Given for the dark scheme; the bright one turns it over.
    p.fillRect(rect(),
               ZODColor::counterpart(ZODColor::literal(0.09, 0.09, 0.10), EditorColorScheme::dark, ZODColor::scheme(),
                                     ZODColor::Use::fill));
    // Storyline clips in the upper band, connected clips in the lower one. Clips
    // that touch and share a colour are filled as one rectangle: at this scale ten
    // thousand clips are a few dozen runs, not ten thousand fills.
    if (m_runsSize != size()) {
        m_runs.clear();
        m_runsSize = size();
        for (const auto* list : {&m_timeline.primaryStoryline, &m_timeline.connectedClips}) {
            const bool lower = list == &m_timeline.connectedClips;
            const double top = lower ? 0.55 * h : 0.1 * h;
            const double height = lower ? 0.4 * h : 0.45 * h;
            QRectF run;
            QColor runColor;
            for (const Clip& c : *list) {
                if (ClipKind::isGap(c.type))
                    continue;
                const double left = k * double(c.timelineStartFrame);
                const double right = left + std::max(k * double(c.durationFrames), 1.5);
                const QColor color = M::minimapClipColor(c);
                if (!run.isNull() && color == runColor && left >= run.left() && left <= run.right()) {
                    run.setRight(std::max(run.right(), right));
                    continue;
                }
                if (!run.isNull())
                    m_runs.append({run, runColor});
                run = QRectF(left, top, right - left, height);
                runColor = color;
            }
            if (!run.isNull())
                m_runs.append({run, runColor});
        }
    }
    for (const auto& [run, color] : m_runs)
        p.fillRect(run, color);
    for (const Marker& m : m_timeline.markers)
        p.fillRect(QRectF(k * double(m.frame) - 0.5, 0, 1.5, h), M::minimapMarkerColor(m.color));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.22), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(k * double(m_viewport.startFrame), 0,
                      std::max(k * double(m_viewport.endFrame - m_viewport.startFrame), 4.0), h - 0.5));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(k * double(m_playhead) - 0.5, 0, 1.5, h), ZODColor::withOpacity(ZODColor::yellow(), 0.9));
}

void ORYNTimelineMinimap::step(double x)
{
    const auto [scroll, frame] =
        M::minimapDragStep(m_pressX, x, width(), totalFrames(), m_viewport, m_draggingViewport);
    if (scroll) {
        if (m_onViewportScroll)
            m_onViewportScroll(frame);
    } else if (m_onSeek) {
        m_onSeek(frame);
    }
}

void ORYNTimelineMinimap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressX = event->position().x();
    m_draggingViewport = false;
    step(m_pressX);
}

void ORYNTimelineMinimap::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        step(event->position().x());
}

void ORYNTimelineMinimap::mouseReleaseEvent(QMouseEvent*)
{
    m_draggingViewport = false;
}

} // namespace oryn
