/*
 * Paints a fixed square plot of the compressor's settings, read from the store on each paint.
 * Nothing here listens to the store, so the owner must call update() after a change.
 */
#include "Views/Panels/Audio/Compressor/CompressorCurveView.h"

#include "Core/Engine/Audio/Dynamics/CompressorPlot.h"
#include "Core/Store/Audio/CompressorStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

CompressorCurveView::CompressorCurveView(const CompressorStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setFixedSize(130, 130);
}

void CompressorCurveView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    QPainterPath clip;
    clip.addRoundedRect(rect(), 4, 4);
    p.setClipPath(clip);
    p.fillRect(rect(), ZODColor::withOpacity(ZODColor::black(), 128 / 255.0));
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 31 / 255.0), 1.0));
    p.drawLine(QPointF(0, h), QPointF(w, 0));
    // The threshold is mapped to a horizontal position by the same plot helper that supplies the
    // curve.
    const double x = CompressorPlot::xOfInput(m_store.settings().threshold, w);
    QPen dashed(ZODColor::withOpacity(PanelKit::systemOrange(), 0.4), 0.5);
    // Qt counts dash lengths in pen widths, so 6 at a width of 0.5 gives 3 pixel dashes and gaps.
    dashed.setDashPattern({6, 6});
    p.setPen(dashed);
    p.drawLine(QPointF(x, 0), QPointF(x, h));
    const QList<QPointF> points = CompressorPlot::curve(m_store.settings(), w, h);
    QPainterPath curve;
    // The path starts at the first point, so the list must not be empty.
    curve.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i)
        curve.lineTo(points[i]);
    p.setPen(QPen(ZODColor::accent(), 2.0));
    p.drawPath(curve);
}

} // namespace oryn
