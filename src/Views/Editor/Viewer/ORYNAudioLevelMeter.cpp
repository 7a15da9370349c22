/*
 * Polls a level source on a repeating scheduler task and paints the result as two segmented
 * columns with peak markers. The task runs from show to hide, whether or not sound plays; the
 * playing flag decides whether the source is asked. Levels and peaks live in the model, which the
 * ticks feed and the painting reads.
 */
#include "Views/Editor/Viewer/ORYNAudioLevelMeter.h"

#include "Core/Style/ZODColor.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QPainter>

namespace oryn {

ORYNAudioLevelMeter::ORYNAudioLevelMeter(LevelSource levelSource, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_source(std::move(levelSource))
    , m_scheduler(scheduler)
{
    setFixedSize(20, 28);
    setToolTip(QStringLiteral("Audio Level (L/R)"));
}

ORYNAudioLevelMeter::~ORYNAudioLevelMeter()
{
    // The pending task calls back into this widget, so it is cancelled before the members go.
    stopTimer();
}

void ORYNAudioLevelMeter::setPlaying(bool isPlaying)
{
    if (isPlaying == m_playing)
        return;
    m_playing = isPlaying;
    if (!isPlaying) {
        // Starting needs no such step, because the next tick reads the flag and asks the source.
        m_model.stopped();
        update();
    }
}

void ORYNAudioLevelMeter::showEvent(QShowEvent*)
{
    // A task already pending means the chain is running; a second one would double the tick rate.
    if (m_task == 0)
        scheduleTick();
}

void ORYNAudioLevelMeter::hideEvent(QHideEvent*)
{
    stopTimer();
}

void ORYNAudioLevelMeter::stopTimer()
{
    if (m_task != 0)
        m_scheduler.cancel(m_task);
    m_task = 0;
}

void ORYNAudioLevelMeter::scheduleTick()
{
    m_task = scheduleFor(m_scheduler, AudioLevelMeterModel::kTickMs, this, [this] {
        // This task has run, so its id is dropped before scheduleTick stores the next one.
        m_task = 0;
        m_model.tick(m_scheduler.now(), m_playing, m_playing && m_source ? m_source() : std::nullopt);
        update();
        scheduleTick();
    });
}

void ORYNAudioLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int n = AudioLevelMeterModel::kBarCount;
    const auto dim = [](AudioLevelMeterModel::Zone z) {
        switch (z) {
        case AudioLevelMeterModel::Zone::green: return ZODColor::literal(0.08, 0.14, 0.10);
        case AudioLevelMeterModel::Zone::yellow: return ZODColor::literal(0.20, 0.18, 0.05);
        case AudioLevelMeterModel::Zone::red: return ZODColor::literal(0.25, 0.05, 0.05);
        }
        return QColor();
    };
    const auto lit = [](AudioLevelMeterModel::Zone z) {
        switch (z) {
        case AudioLevelMeterModel::Zone::green: return ZODColor::literal(0.05, 0.65, 0.35);
        case AudioLevelMeterModel::Zone::yellow: return QColor(255, 204, 0);
        case AudioLevelMeterModel::Zone::red: return QColor(255, 59, 48);
        }
        return QColor();
    };
    const auto column = [&](double x, double level, double peak, const QString& label) {
        const double bottom = 22; // segment area is 22 high; label below
        const int k = AudioLevelMeterModel::litSegments(level);
        for (int i = 0; i < n; ++i) {
            // Segments stack upwards, 1 high with a gap of 0.5: segment 0 is at y 21, segment 2 at
            // 18.
            const QRectF seg(x, bottom - i * 1.5 - 1, 8, 1);
            const auto zone = AudioLevelMeterModel::zoneOf(i);
            p.fillRect(seg, i < k ? lit(zone) : dim(zone));
        }
        // Drawn after the segments so that the marker covers the one it falls on; in the top four
        // it turns red.
        const int pm = AudioLevelMeterModel::peakMarkerSegment(peak);
        p.fillRect(QRectF(x, bottom - pm * 1.5 - 1, 8, 1),
                   pm < n - 4 ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.8) : ZODColor::red());
        p.setFont(viewerpaint::font(5, 700, true));
        p.setPen(ZODColor::textTertiary());
        p.drawText(QRectF(x - 2, bottom + 1, 12, 6), Qt::AlignCenter, label);
    };
    column(0, m_model.levelL(), m_model.peakL(), QStringLiteral("L"));
    column(12, m_model.levelR(), m_model.peakR(), QStringLiteral("R"));
}

} // namespace oryn
