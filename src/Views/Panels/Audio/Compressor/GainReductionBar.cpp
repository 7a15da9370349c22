/*
 * Draws a horizontal meter whose fill follows the size of the last value set. The setter stores
 * the value and requests a repaint; painting turns it into a share of the width.
 */
#include "Views/Panels/Audio/Compressor/GainReductionBar.h"

#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn {

GainReductionBar::GainReductionBar(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(8);
}

void GainReductionBar::setReductionDB(float dB)
{
    // The meter is polled, so an unchanged value skips the repaint.
    if (dB == m_dB)
        return;
    m_dB = dB;
    update();
}

void GainReductionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::bgLift());
    p.drawRoundedRect(rect(), 2, 2);
    // The sign is dropped and the share capped at 1: -6 dB fills 6 / 24 = 0.25 of the width, and
    // 30 dB fills it all.
    const double fraction = std::min(std::fabs(double(m_dB)) / 24.0, 1.0);
    if (fraction <= 0.0)
        return;
    const QRectF filled(0, 0, width() * fraction, height());
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    gradient.setColorAt(0.0, PanelKit::systemGreen());
    gradient.setColorAt(0.4, PanelKit::systemYellow());
    gradient.setColorAt(0.7, PanelKit::systemOrange());
    gradient.setColorAt(1.0, PanelKit::systemRed());
    p.setBrush(gradient);
    p.drawRoundedRect(filled, 2, 2);
}

} // namespace oryn
