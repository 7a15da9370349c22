/*
 * Draws one meter as a rounded cell with a caption, a thin bar and a value below it. The size
 * hint, the track's position and the painting all use the same insets, gaps and fonts, so a change
 * to one of these moves them together. New readings arrive through setReading, which schedules a
 * repaint only when something differs.
 */
#include "Views/Creator/StyleLibrary/StyleMeterCell.h"

#include "Core/Style/ZODColor.h"
#include "Views/Creator/StyleInsight/StyleInsightFonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

constexpr double kInset = 8;
constexpr double kGap = 4;
constexpr double kBarHeight = 4;
constexpr double kMinFill = 4;

QFont captionFont()
{
    return StyleInsightFonts::font(8, ORYNFontWeight::semibold);
}

QFont valueFont()
{
    return StyleInsightFonts::font(8, ORYNFontWeight::semibold, true);
}

} // namespace

// The tooltip is built from the member, since the parameter has been moved from by then.
StyleMeterCell::StyleMeterCell(StyleMeterReading reading, QColor color, QWidget* parent)
    : QWidget(parent)
    , m_reading(std::move(reading))
    , m_color(std::move(color))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setToolTip(m_reading.label + QStringLiteral(": ") + m_reading.displayValue);
}

// Keeps a bar visible for small, zero, negative and NaN values. On a track of 80, 0.5 gives 40 and
// 0.01 gives 0.8, raised to 4. Values above 1 are not limited here.
double StyleMeterCell::fillWidth(double value, double trackWidth)
{
    const double w = value * trackWidth;
    // NaN needs its own test, because std::max would return it when it is the first argument.
    return std::isnan(w) ? kMinFill : std::max(w, kMinFill);
}

QColor StyleMeterCell::colorOf(StyleMeterTone tone)
{
    switch (tone) {
    case StyleMeterTone::primary: return ZODColor::primary();
    case StyleMeterTone::warning: return ZODColor::warning();
    case StyleMeterTone::secondary: return ZODColor::textSecondary();
    case StyleMeterTone::aiPurple: return ZODColor::aiPurple();
    }
    // Reached only by a value outside the listed tones.
    return ZODColor::primary();
}

void StyleMeterCell::setReading(const StyleMeterReading& reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    setToolTip(m_reading.label + QStringLiteral(": ") + m_reading.displayValue);
    update();
}

QRectF StyleMeterCell::trackRect() const
{
    const double top = kInset + QFontMetricsF(captionFont()).height() + kGap;
    // A cell narrower than its two insets gets a track of width 0, not a negative one.
    return {kInset, top, std::max(0.0, width() - 2 * kInset), kBarHeight};
}

QSize StyleMeterCell::sizeHint() const
{
    // The fixed parts add up to 28: two insets of 8 and three times 4 for the gaps and bar. Two
    // line heights come on top, rounded up so that the value's text isn't cut.
    const double h = 2 * kInset + QFontMetricsF(captionFont()).height() + kGap + kBarHeight + kGap
        + QFontMetricsF(valueFont()).height();
    return {96, int(std::ceil(h))};
}

QSize StyleMeterCell::minimumSizeHint() const
{
    return {int(2 * kInset + 10), sizeHint().height()};
}

void StyleMeterCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 0.5 wide outline falls outside its path, so an inset of 0.25 keeps it just
    // within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    p.fillPath(clip, ZODColor::bgPanel());
    p.setClipPath(clip);

    const QRectF track = trackRect();
    const double inner = width() - 2 * kInset;
    p.setFont(captionFont());
    p.setPen(ZODColor::textSecondary());
    const QFontMetricsF captionMetrics(captionFont());
    p.drawText(QRectF(kInset, kInset, inner, captionMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               captionMetrics.elidedText(m_reading.label, Qt::ElideRight, inner));

    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::bgHover());
    p.drawRoundedRect(track, 2, 2);
    // A fill wider than the track runs past its end, as far as the cell's clip allows.
    const double fill = std::min(fillWidth(m_reading.value, track.width()), double(width()) * 4);
    p.setBrush(ZODColor::withOpacity(m_color, 0.85));
    p.drawRoundedRect(QRectF(track.left(), track.top(), fill, kBarHeight), 2, 2);

    p.setFont(valueFont());
    p.setPen(ZODColor::textPrimary());
    const QFontMetricsF valueMetrics(valueFont());
    p.drawText(QRectF(kInset, track.bottom() + kGap, inner, valueMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               valueMetrics.elidedText(m_reading.displayValue, Qt::ElideRight, inner));

    // The clip follows the middle of the outline and would cut off its outer half, so it is lifted
    // first.
    p.setClipping(false);
    p.setPen(QPen(ZODColor::border(), 0.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clip);
}

} // namespace oryn
