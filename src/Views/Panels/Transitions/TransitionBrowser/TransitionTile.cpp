/*
 * Paints a preview block with a name label below it and reports hover, select and apply through
 * callbacks. The tile does not decide its own look: entering or leaving calls onHover, and the
 * owner answers with setLook(). Only the animation phase is run here, by a looping clock that is
 * active while the pointer is inside.
 */
#include "Views/Panels/Transitions/TransitionBrowser/TransitionTile.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Transitions/TransitionBrowser/TransitionPreviewCanvas.h"

#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kBlockWidth = 80;
constexpr int kBlockHeight = 50;
constexpr int kRadius = 8;

} // namespace

TransitionTile::TransitionTile(TransitionEntry entry, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry))
    , m_callbacks(std::move(callbacks))
{
    auto* column = Kit::column(this, QMargins(0, 0, 0, 0), 4);
    // Reserves the room that paintEvent() draws the block into.
    column->addSpacing(kBlockHeight);
    // Reads m_entry, since the parameter has been moved from.
    m_name = Kit::label(m_entry.name, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_name->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_name, 0, Qt::AlignHCenter);
    // At least 84 wide; a longer name widens the tile.
    setFixedWidth(std::max(kBlockWidth + 4, m_name->sizeHint().width()));
    setCursor(Qt::PointingHandCursor);
    m_clock = new QVariantAnimation(this);
    m_clock->setStartValue(0.0);
    m_clock->setEndValue(1.0);
    m_clock->setDuration(1500);
    // Loops without end until leaveEvent() stops it, 1.5 seconds a round.
    m_clock->setLoopCount(-1);
    connect(m_clock, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_phase = v.toDouble();
        update(block());
    });
}

QRect TransitionTile::block() const
{
    return QRect((width() - kBlockWidth) / 2, 0, kBlockWidth, kBlockHeight);
}

// Shared by the painting and the hit test, so the press area matches the symbol.
QRect TransitionTile::plusRect() const
{
    const QRect b = block();
    return QRect(b.center().x() - 10, b.center().y() - 10, 20, 20);
}

double TransitionTile::animPhase() const
{
    return m_phase;
}

void TransitionTile::setLook(bool selected, bool hovered)
{
    // The panel calls this for every tile on each refresh, so unchanged tiles skip the repaint.
    if (selected == m_selected && hovered == m_hovered)
        return;
    m_selected = selected;
    m_hovered = hovered;
    Kit::setTextColour(m_name, selected ? ZODColor::accent() : ZODColor::textSecondary());
    update();
}

void TransitionTile::enterEvent(QEnterEvent*)
{
    if (m_callbacks.onHover)
        m_callbacks.onHover(true);
    // Each visit starts the preview from its beginning.
    m_phase = 0;
    m_clock->start();
}

void TransitionTile::leaveEvent(QEvent*)
{
    if (m_callbacks.onHover)
        m_callbacks.onHover(false);
    m_clock->stop();
    m_phase = 0;
    // Repaints at phase 0, as the stopped clock will trigger no more updates.
    update();
}

void TransitionTile::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The plus reacts only while it is drawn, and pressing it does not also select the tile.
    if (m_hovered && plusRect().contains(event->position().toPoint())) {
        if (m_callbacks.onApply)
            m_callbacks.onApply();
        return;
    }
    if (m_callbacks.onSelect)
        m_callbacks.onSelect();
}

void TransitionTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = block();
    QPainterPath shape;
    shape.addRoundedRect(b, kRadius, kRadius);
    p.fillPath(shape, ZODColor::bgLift());
    p.save();
    p.setClipPath(shape);
    p.translate(b.topLeft());
    TransitionPreviewCanvas::paint(p, m_entry.previewStyle, m_phase, b.size());
    // Drops the offset and clip, since the overlay and border below use widget coordinates.
    p.restore();
    if (m_hovered) {
        p.fillPath(shape, ZODColor::withOpacity(ZODColor::bgDeep(), 0.3));
        p.drawPixmap(
            plusRect(),
            OrynSymbols::pixmap(QStringLiteral("plus.circle.fill"), 20, ZODColor::textPrimary(), devicePixelRatioF()));
    }
    if (m_selected) {
        QPen pen(ZODColor::accent(), 1.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Inset by half the pen width, so the whole stroke stays inside the block instead of being
        // cut at the widget's top edge.
        p.drawRoundedRect(b.adjusted(0.75, 0.75, -0.75, -0.75), kRadius - 0.75, kRadius - 0.75);
    }
}

} // namespace oryn
