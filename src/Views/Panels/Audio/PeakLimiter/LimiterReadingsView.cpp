/*
 * Paints two level bars with their figures and, below them, a graph of past values with a dashed
 * threshold line. Everything is drawn in one paintEvent from what the store returns at that
 * moment. The view keeps no copy of the readings and connects to no signal, so its owner has to
 * call update() when they change. Bars, peak line and threshold share one scale of -30 to +6 dB,
 * while the GR line has its own.
 */
#include "Views/Panels/Audio/PeakLimiter/LimiterReadingsView.h"

#include "Core/Store/Audio/AudioPeakLimiterStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace oryn {

namespace {

constexpr double kMeterHeight = 80.0;
constexpr double kGraphHeight = 50.0;

} // namespace

LimiterReadingsView::LimiterReadingsView(const AudioPeakLimiterStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    // 80 + 28 + 8 + 50 = 166: the bars with room for label and figure, a gap, then the graph,
    // which paintEvent starts at 116. These offsets have to change together.
    setFixedHeight(int(kMeterHeight + 28 + 8 + kGraphHeight));
}

void LimiterReadingsView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double threshold = m_store.config().threshold;
    QFont small = p.font();
    small.setPointSizeF(8);
    p.setFont(small);

    // The two meter columns, centred, 16 apart.
    const struct {
        const char* label;
        float value;
        QColor color;
    } columns[] = {{"Peak", m_store.currentPeak(), PanelKit::systemOrange()},
                   {"GR", m_store.currentGR(), PanelKit::systemBlue()}};
    const double columnWidth = 44, bar = 28;
    double x = (width() - (2 * columnWidth + 16)) / 2;
    for (const auto& c : columns) {
        const bool over = double(c.value) > threshold;
        p.setPen(ZODColor::textSecondary());
        p.drawText(QRectF(x, 0, columnWidth, 12), Qt::AlignCenter, QString::fromLatin1(c.label));
        const QRectF track(x + (columnWidth - bar) / 2, 14, bar, kMeterHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgLift());
        p.drawRoundedRect(track, 4, 4);
        // The track spans 36 dB, so -12 fills 80 * 18 / 36 = 40, half the bar. The clamps hold
        // values below -30 at empty and above +6 at full.
        const double fill =
            std::clamp(track.height() * std::max(0.0, double(c.value) + 30.0) / 36.0, 0.0, track.height());
        p.setBrush(over ? ZODColor::red() : ZODColor::withOpacity(c.color, 0.8));
        p.drawRoundedRect(QRectF(track.left(), track.bottom() - fill, bar, fill), 4, 4);
        p.setPen(over ? ZODColor::red() : c.color);
        p.drawText(QRectF(x, track.bottom() + 2, columnWidth, 12), Qt::AlignCenter,
                   QString::asprintf("%.1f", double(c.value)));
        x += columnWidth + 16;
    }

    // The history.
    const QRectF graph(0, kMeterHeight + 36, width(), kGraphHeight);
    QPainterPath clip;
    clip.addRoundedRect(graph, 4, 4);
    p.save();
    p.setClipPath(clip);
    p.fillRect(graph, ZODColor::bgLift());
    const auto line = [&](const QList<float>& values, auto yOf, const QColor& color) {
        if (values.isEmpty())
            return;
        // The points spread over the width whatever their number, and the last one ends a step
        // short of the right edge: 4 values across 320 sit at 0, 80, 160 and 240.
        const double step = graph.width() / double(values.size());
        QPainterPath path;
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QPointF at(graph.left() + double(i) * step, graph.top() + yOf(double(values[i])));
            i == 0 ? path.moveTo(at) : path.lineTo(at);
        }
        p.setPen(QPen(ZODColor::withOpacity(color, 0.7), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    };
    const double h = graph.height();
    line(
        m_store.peakHistory(), [h](double v) { return h - h * (v + 30.0) / 36.0; }, PanelKit::systemOrange());
    // Here 0 lies on the bottom edge and -8 on the top one, so -4 is halfway up. Deeper values run
    // out of the graph and are cut by the clip.
    line(
        m_store.grHistory(), [h](double v) { return h + h * v / 8.0; }, PanelKit::systemBlue());
    QPen dashed(ZODColor::withOpacity(PanelKit::systemRed(), 0.4), 1.0);
    dashed.setDashPattern({4, 4});
    // Qt's default square cap would lengthen each dash and eat into the gaps.
    dashed.setCapStyle(Qt::FlatCap);
    p.setPen(dashed);
    // Must stay the same mapping as the peak line, or crossings would mislead: -3 lies 50 - 50 *
    // 27 / 36 = 12.5 below the top.
    const double y = graph.top() + h - h * (threshold + 30.0) / 36.0;
    p.drawLine(QPointF(graph.left(), y), QPointF(graph.right(), y));
    p.restore();
}

} // namespace oryn
