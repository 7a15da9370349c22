/*
 * Paints the light positions held in an AIRelightStore and turns mouse drags into position changes
 * there. Press, move and release form one gesture that shares m_press, m_dragged and m_dragging.
 * The canvas keeps no light positions itself: dragLight hands the store the pointer position and
 * widget size, and the store's changed signal schedules the repaint.
 */
#include "Views/Panels/AI/Relight/RelightCanvas.h"

#include "Core/Store/AIVision/AIRelightStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace oryn {

namespace {

// Distance from the press, in widget coordinates, below which a move still counts as a click.
constexpr double kDragStart = 10.0;

} // namespace

RelightCanvas::RelightCanvas(AIRelightStore& store, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("lightPositionCanvas"));
    setFixedHeight(120);
    setCursor(Qt::CrossCursor);
    connect(&m_store, &AIRelightStore::changed, this, qOverload<>(&QWidget::update));
}

void RelightCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    p.fillRect(rect(), ZODColor::bgLift());
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::withOpacity(ZODColor::textSecondary(), 0.4));
    p.drawEllipse(QRectF(0.35 * w, 0.15 * h, 0.3 * w, 0.7 * h));
    const QPointF centre(0.5 * w, 0.5 * h);
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular, false));
    for (const LightSource& light : m_store.lights()) {
        if (!light.isEnabled)
            continue;
        // Positions are fractions of the canvas: on a 300 by 120 canvas, (0.5, 0.25) lands at
        // (150, 30).
        const QPointF at(w * light.positionX, h * light.positionY);
        const bool selected = m_store.selectedLightID() == light.id;
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::yellow(), 0.15), 1));
        p.drawLine(at, centre);
        p.setPen(Qt::NoPen);
        // An unselected dot fades with its intensity: 1.0 gives opacity 0.7, and the clamp keeps
        // an intensity above about 1.43 within range.
        p.setBrush(
            ZODColor::withOpacity(ZODColor::yellow(), selected ? 1.0 : std::clamp(light.intensity * 0.7, 0.0, 1.0)));
        p.drawEllipse(at, 8, 8);
        if (selected) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), int(0.7 * 255) / 255.0), 1.5));
            p.drawEllipse(at, 12, 12);
        }
        p.setPen(ZODColor::withOpacity(ZODColor::white(), int(0.5 * 255) / 255.0));
        // A box 16 high, centred 12 below the dot.
        const QRectF label(at.x() - 60, at.y() + 12 - 8, 120, 16);
        p.drawText(label, Qt::AlignCenter, light.name);
    }
}

void RelightCanvas::mousePressEvent(QMouseEvent* event)
{
    m_press = event->position();
    m_dragged = m_store.lightAt(m_press, size());
    m_dragging = false;
    event->accept();
}

void RelightCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragged)
        return;
    // Tested only until the drag starts, so moving back near the press point does not stall it.
    if (!m_dragging && QLineF(m_press, event->position()).length() < kDragStart)
        return;
    m_dragging = true;
    m_store.dragLight(*m_dragged, event->position(), size());
    event->accept();
}

void RelightCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // Applies the final position, but a plain click moves nothing.
    if (m_dragged && m_dragging)
        m_store.dragLight(*m_dragged, event->position(), size());
    m_dragged.reset();
    m_dragging = false;
    event->accept();
}

} // namespace oryn
