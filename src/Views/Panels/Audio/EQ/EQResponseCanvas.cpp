#include "Views/Panels/Audio/EQ/EQResponseCanvas.h"

#include "Core/Engine/Audio/Dynamics/EQPlot.h"
#include "Core/Store/Audio/EQBandsStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

EQResponseCanvas::EQResponseCanvas(EQBandsStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setFixedHeight(130);
    setCursor(Qt::CrossCursor);
}

QColor EQResponseCanvas::bandColor(const QString& name)
{
    if (name == QLatin1String("purple"))
        return QColor(175, 82, 222);
    if (name == QLatin1String("blue"))
        return PanelKit::systemBlue();
    if (name == QLatin1String("teal"))
        return QColor(48, 176, 199);
    if (name == QLatin1String("green"))
        return PanelKit::systemGreen();
    if (name == QLatin1String("orange"))
        return PanelKit::systemOrange();
    if (name == QLatin1String("red"))
        return PanelKit::systemRed();
    return ZODColor::accent();
}

void EQResponseCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    p.fillRect(rect(), ZODColor::withOpacity(ZODColor::black(), 153 / 255.0));
    // Grid.
    const double lines[] = {50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
    QFont font = p.font();
    font.setPointSizeF(7);
    p.setFont(font);
    for (double f : lines) {
        const double x = EQPlot::xOfFrequency(f, w);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 15 / 255.0), 0.5));
        p.drawLine(QPointF(x, 0), QPointF(x, h));
        if (f >= 100) {
            const QString label =
                f >= 1000 ? QString::number(int(f / 1000)) + QLatin1Char('k') : QString::number(int(f));
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.25));
            p.drawText(QRectF(x - 20, h - 14, 40, 12), Qt::AlignCenter, label);
        }
    }
    for (int dB = -24; dB <= 24; dB += 6) {
        const double y = EQPlot::yOfDB(dB, h);
        p.setPen(dB == 0 ? QPen(ZODColor::withOpacity(ZODColor::white(), 38 / 255.0), 1.0)
                         : QPen(ZODColor::withOpacity(ZODColor::white(), 13 / 255.0), 0.5));
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    // The summed response, and the area between it and 0 dB.
    const QList<QPointF> points = EQPlot::curve(m_store.bands(), w, h);
    QPainterPath curve;
    curve.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        curve.lineTo(points[i]);
    QPainterPath area = curve;
    area.lineTo(w, h / 2);
    area.lineTo(0, h / 2);
    area.closeSubpath();
    p.fillPath(area, ZODColor::withOpacity(ZODColor::accent(), 0.07));
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.8), 2.0));
    p.drawPath(curve);
    // Handles.
    const std::optional<QString> selected = m_store.selectedBandID();
    for (const EQBand& band : m_store.bands()) {
        if (!band.isEnabled)
            continue;
        const QPointF at(EQPlot::xOfFrequency(band.frequency, w), EQPlot::yOfDB(band.gain, h));
        const bool isSelected = selected && band.id == *selected;
        p.setPen(isSelected ? QPen(ZODColor::white(), 1.5) : Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(bandColor(band.color), isSelected ? 1.0 : 0.6));
        p.drawEllipse(at, 6, 6);
    }
}

void EQResponseCanvas::mousePressEvent(QMouseEvent* event)
{
    m_gesture.begin();
    dragTo(event->position());
}

void EQResponseCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_gesture.isHeld())
        dragTo(event->position());
}

void EQResponseCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_gesture.isHeld())
        dragTo(event->position());
    m_gesture.end();
}

void EQResponseCanvas::dragTo(const QPointF& at)
{
    m_store.dragTo(at.x(), at.y(), width(), height(), QStringLiteral("parametricEQ.drag") + m_store.clipID());
}

} // namespace oryn
