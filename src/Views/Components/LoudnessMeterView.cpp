/*
 * Paints a loudness measurement and its target as three bars and three lines of text. The setters
 * store a value and ask for a repaint only when it differs from the one held. paintEvent then
 * derives everything from those two stored values, so there is no other state to keep in step. Bar
 * fill and target mark both go through LoudnessMeterScale::fill, which puts them on one scale.
 */
#include "Views/Components/LoudnessMeterView.h"

#include "Core/Store/Audio/LoudnessMeterScale.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

namespace {

// An absent, infinite or NaN value reads "--". Others get a fixed number of decimals: -13.96 with
// one decimal gives "-14.0".
QString number(std::optional<double> v, int decimals)
{
    if (!v || !std::isfinite(*v))
        return QStringLiteral("--");
    return QString::number(*v, 'f', decimals);
}

QColor toneColor(LoudnessMeterScale::Tone tone)
{
    switch (tone) {
    case LoudnessMeterScale::Tone::onTarget: return QColor::fromRgbF(0.06f, 0.72f, 0.44f);
    case LoudnessMeterScale::Tone::over: return ZODColor::red();
    case LoudnessMeterScale::Tone::under: return QColor::fromRgbF(0.18f, 0.47f, 0.96f);
    }
    // A tone without a case above gets the neutral text colour.
    return ZODColor::textSecondary();
}

} // namespace

LoudnessMeterView::LoudnessMeterView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loudnessMeter"));
    setMinimumSize(sizeHint());
}

void LoudnessMeterView::setMeasurement(std::optional<LoudnessMeasurement> measurement)
{
    if (m_measurement == measurement)
        return;
    m_measurement = measurement;
    update();
}

void LoudnessMeterView::setTarget(APSLoudnessTarget target)
{
    if (m_target == target)
        return;
    m_target = target;
    update();
}

void LoudnessMeterView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.07f, 0.07f, 0.07f));
    p.drawRoundedRect(QRectF(rect()), 8, 8);

    const double target = targetLUFS(m_target);
    const QFont valueFont = ORYNType::systemFont(8, ORYNFontWeight::regular, true);
    const QFont labelFont = ORYNType::systemFont(8, ORYNFontWeight::semibold);
    const struct {
        const char* label;
        std::optional<double> value;
    } bars[] = {
        {"M", m_measurement ? std::optional(m_measurement->momentaryLUFS) : std::nullopt},
        {"S", m_measurement ? std::optional(m_measurement->shortTermLUFS) : std::nullopt},
        {"I", m_measurement ? std::optional(m_measurement->integratedLUFS) : std::nullopt},
    };
    const double barHeight = 40;
    // Bar, gap, number, gap and label add up to 70, so at the hinted height of 84 the column
    // starts at 7.
    const double top = (height() - (barHeight + 4 + 11 + 4 + 11)) / 2;
    double x = 12;
    for (const auto& bar : bars) {
        const double columnWidth = 24;
        const QRectF box(x + (columnWidth - 12) / 2, top, 12, barHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0.12f, 0.12f, 0.12f));
        p.drawRoundedRect(box, 4, 4);
        const double fill = LoudnessMeterScale::fill(bar.value);
        if (fill > 0) {
            // The fill is a plain rectangle, so the clip gives it the bar's rounded corners.
            // Without the restore, the same clip would cut off the target mark and the texts that
            // follow.
            p.save();
            QPainterPath clip;
            clip.addRoundedRect(box, 4, 4);
            p.setClipPath(clip);
            // Grows upwards from the bottom: a fill of 0.5 covers the lower 20 of the 40.
            p.fillRect(QRectF(box.left(), box.bottom() - box.height() * fill, box.width(), box.height() * fill),
                       toneColor(LoudnessMeterScale::tone(bar.value, target)));
            p.restore();
        }
        // The target's height, so the distance to it reads at a glance.
        const double targetY = box.bottom() - box.height() * LoudnessMeterScale::fill(target);
        p.setPen(QPen(ZODColor::withOpacity(Qt::white, 0.55), 1));
        p.drawLine(QPointF(box.left() - 2, targetY), QPointF(box.right() + 2, targetY));
        p.setPen(QColor::fromRgbF(0.55f, 0.55f, 0.55f));
        p.setFont(valueFont);
        p.drawText(QRectF(x - 4, box.bottom() + 4, columnWidth + 8, 11), Qt::AlignCenter, number(bar.value, 0));
        p.setPen(QColor::fromRgbF(0.45f, 0.45f, 0.45f));
        p.setFont(labelFont);
        p.drawText(QRectF(x, box.bottom() + 19, columnWidth, 11), Qt::AlignCenter, QString::fromLatin1(bar.label));
        x += columnWidth + 8;
    }
    // Three columns of 24 with gaps of 8 bring x from 12 to 108. The divider then stands at 112
    // and the text starts at 124.
    x += 4;
    p.setPen(QPen(ZODColor::border(), 1));
    p.drawLine(QPointF(x, height() / 2.0 - 18), QPointF(x, height() / 2.0 + 18));
    x += 12;

    const QFont mono = ORYNType::systemFont(9, ORYNFontWeight::regular, true);
    // The text block is 42 high, its last line starting at 30 and being 12 high, so half of that
    // centres it.
    const double lineTop = height() / 2.0 - 21;
    // The first operand also guards the access: with no measurement there is no alarm and nothing
    // is read.
    const bool alarm = m_measurement && LoudnessMeterScale::truePeakAlarm(m_measurement->truePeakDBFS);
    p.setFont(mono);
    p.setPen(alarm ? ZODColor::red() : QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    p.drawText(QRectF(x, lineTop, width() - x - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("TP: ")
                   + number(m_measurement ? std::optional(m_measurement->truePeakDBFS) : std::nullopt, 1)
                   + QStringLiteral(" dBTP"));
    p.setPen(QColor::fromRgbF(0.6f, 0.6f, 0.6f));
    p.drawText(QRectF(x, lineTop + 15, width() - x - 8, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("LRA: ")
                   + number(m_measurement ? std::optional(m_measurement->loudnessRange) : std::nullopt, 1)
                   + QStringLiteral(" LU"));
    p.setFont(ORYNType::systemFont(8));
    p.setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    p.drawText(QRectF(x, lineTop + 30, width() - x - 8, 12), Qt::AlignLeft | Qt::AlignVCenter, rawValue(m_target));
}

} // namespace oryn
