/*
 * Supplies the labels, palettes, style sheets and hand-painted buttons that give the inspector its
 * dark look. The free functions style or empty the widgets handed to them and keep no state. The
 * widget classes hold their look in plain fields and draw it in paintEvent, so a change of fill,
 * outline or hover has to end in update() to be seen. Their size hints come from the size they
 * paint with, except in InspectorFillButton, which takes its hint from the row of children laid
 * over its fill.
 */
#include "Views/Editor/Inspector/InspectorKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitPartLooks.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

QLabel* inspectorText(const QString& text, double size, const QColor& color, QWidget* parent, ORYNFontWeight weight,
                      bool monospaced)
{
    auto* label = new QLabel(text, parent);
    // Plain text makes characters such as < show as typed; the default would guess and could read
    // a title as rich text.
    label->setTextFormat(Qt::PlainText);
    // Inside a button a label would otherwise take the button's text role.
    label->setForegroundRole(QPalette::WindowText);
    label->setFont(ORYNType::systemFont(size, weight, monospaced));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    label->setPalette(palette);
    return label;
}

void applyInspectorPalette(QWidget* widget)
{
    QPalette p = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, ZODColor::bgPanel());
        p.setColor(group, QPalette::Base, ZODColor::bgDeep());
        p.setColor(group, QPalette::AlternateBase, ZODColor::bgHover());
        p.setColor(group, QPalette::Button, ZODColor::bgHover());
        p.setColor(group, QPalette::WindowText, ZODColor::textPrimary());
        p.setColor(group, QPalette::Text, ZODColor::textPrimary());
        p.setColor(group, QPalette::ButtonText, ZODColor::textPrimary());
        p.setColor(group, QPalette::PlaceholderText, ZODColor::textDisabled());
        p.setColor(group, QPalette::Highlight, ZODColor::withOpacity(ZODColor::accent(), 0.5));
        p.setColor(group, QPalette::HighlightedText, ZODColor::textPrimary());
        p.setColor(group, QPalette::ToolTipBase, ZODColor::bgDeep());
        p.setColor(group, QPalette::ToolTipText, ZODColor::textPrimary());
    }
    widget->setPalette(p);
}

void styleInspectorSlider(QWidget* slider)
{
    using PanelKit::SheetColour;
    PanelKit::setSheet(slider,
                       PanelKit::sliderSheet({.track = SheetColour::rgbaReal(ZODColor::bgDeep()),
                                              .fill = SheetColour::rgbaReal(ZODColor::accent()),
                                              .handle = SheetColour::rgbaReal(ZODColor::textPrimary()),
                                              .handleHeight = true}));
}

void styleInspectorCheckBox(QWidget* box)
{
    using PanelKit::SheetColour;
    PanelKit::setSheet(
        box,
        PanelKit::indicatorSheet(QCheckBox::staticMetaObject,
                                 {.normal = {.fill = SheetColour::hex(ZODColor::bgDeep()),
                                             .edge = PanelKit::SheetEdge(1, SheetColour::hex(ZODColor::textDisabled())),
                                             .radius = 3,
                                             .width = 12,
                                             .height = 12},
                                  .checked = PanelKit::SheetBox{.fill = SheetColour::hex(ZODColor::accent()),
                                                                .edgeColour = SheetColour::hex(ZODColor::accent())}},
                                 PanelKit::IndicatorMark::check));
}

// Takes items from the front until takeAt returns null; index 0 stays right because the rest move
// up after each removal. A null layout is ignored, and the layout passed in survives, empty and
// ready to refill.
void clearLayout(QLayout* layout)
{
    if (!layout)
        return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater waits for the event loop, so the widget is hidden at once to keep it
            // from showing over what is added next. The delay also lets a widget's own signal
            // handler lead here.
            w->hide();
            w->deleteLater();
        }
        // A nested layout does not own the widgets it arranges, so it is emptied before the delete
        // below takes it away.
        if (QLayout* nested = item->layout())
            clearLayout(nested);
        delete item;
    }
}

InspectorFillButton::InspectorFillButton(const QColor& fill, double cornerRadius, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(fill)
    , m_radius(cornerRadius)
{
    setCursor(Qt::PointingHandCursor);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 4, 8, 4);
    m_row->setSpacing(4);
}

void InspectorFillButton::setFill(const QColor& fill)
{
    m_fill = fill;
    update();
}

void InspectorFillButton::setOutline(const QColor& color, double width)
{
    m_outline = color;
    m_outlineWidth = width;
    update();
}

QSize InspectorFillButton::sizeHint() const
{
    // The row's hint, margins included, sets the button's size: a single 40 by 14 label asks for
    // 56 by 22.
    return m_row->sizeHint();
}

void InspectorFillButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fill;
    // The disabled test comes first, so a disabled button shows no hover; its alpha is halved, 0.8
    // becoming 0.4. A lighter() factor below 100 darkens, so 95 gives a slightly darker fill while
    // pressed and 118 a brighter one on hover. A fully transparent fill would stay invisible,
    // since lighter() keeps alpha, and takes the hover colour instead.
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5f);
    else if (m_hovered || isDown())
        fill = fill.alpha() == 0 ? ZODColor::withOpacity(ZODColor::bgHover(), 0.5) : fill.lighter(isDown() ? 95 : 118);
    // A 1-wide pen reaches half a unit to each side of its path, so this inset keeps it inside the
    // widget: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(m_outlineWidth > 0 ? QPen(m_outline, m_outlineWidth) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, m_radius, m_radius);
}

void InspectorFillButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void InspectorFillButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

InspectorSymbolButton::InspectorSymbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_color(color)
{
    setCursor(Qt::PointingHandCursor);
}

QSize InspectorSymbolButton::sizeHint() const
{
    // Rounds up before adding 6, so a size of 9.5 gives a 16 by 16 button.
    const int side = static_cast<int>(std::ceil(m_size)) + 6;
    return {side, side};
}

void InspectorSymbolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::bgHover(), 0.6));
        p.drawRoundedRect(QRectF(rect()), 4, 4);
    }
    QColor color = m_color;
    if (!isEnabled())
        color = ZODColor::withOpacity(color, 0.4);
    OrynSymbols::paint(p, QRectF(rect()), m_symbol, m_size, color);
}

void InspectorSymbolButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void InspectorSymbolButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

ColorSwatchButton::ColorSwatchButton(const QColor& color, double diameter, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_color(color)
    , m_diameter(diameter)
    , m_selected(selected)
{
    setCursor(Qt::PointingHandCursor);
    // The call resolves to this class's own sizeHint and needs m_diameter, which is already set.
    // Selection is fixed at construction too: with no setter, showing another state takes a new
    // button.
    setFixedSize(sizeHint());
}

QSize ColorSwatchButton::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_diameter)) + 2;
    return {side, side};
}

void ColorSwatchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(QPointF(1, 1), QSizeF(m_diameter, m_diameter));
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(circle);
    if (m_selected) {
        p.setPen(QPen(ZODColor::textPrimary(), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-wide ring is centred one unit inside the edge, so for diameter 16 it covers radius
        // 6 to 8 and ends flush with the circle.
        p.drawEllipse(circle.adjusted(1, 1, -1, -1));
    }
}

ShapeGlyph::ShapeGlyph(const QString& shape, double size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_size(size)
    , m_color(color)
{
}

QSize ShapeGlyph::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_size)) + 2;
    return {side, side};
}

void ShapeGlyph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Centres the shape in the actual widget, which a layout may have stretched. Size 10 gives s =
    // 9 and, in the 12 wide hint, a left edge at 1.5.
    const double s = m_size * 0.9;
    const QRectF box(QPointF((width() - s) / 2.0, (height() - s) / 2.0), QSizeF(s, s));
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    if (m_shape == QLatin1String("rhombus.fill")) {
        QPainterPath path;
        path.moveTo(box.center().x(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.center().x(), box.bottom());
        path.lineTo(box.left(), box.center().y());
        path.closeSubpath();
        p.drawPath(path);
    } else if (m_shape == QLatin1String("bookmark.fill")) {
        QPainterPath path;
        // Narrows the box by 15% a side and cuts a notch 30% up from the bottom: for s = 10 the
        // ribbon is 7 wide and the notch 3 deep.
        const QRectF b = box.adjusted(s * 0.15, 0, -s * 0.15, 0);
        path.moveTo(b.topLeft());
        path.lineTo(b.topRight());
        path.lineTo(b.bottomRight());
        path.lineTo(b.center().x(), b.bottom() - s * 0.3);
        path.lineTo(b.bottomLeft());
        path.closeSubpath();
        p.drawPath(path);
    } else if (m_shape == QLatin1String("square") || m_shape == QLatin1String("checkmark.square.fill")) {
        const bool checked = m_shape == QLatin1String("checkmark.square.fill");
        if (checked) {
            p.drawRoundedRect(box, 2, 2);
            // Drawn in the panel colour, the tick looks cut out of the box. The floor of 1.2 keeps
            // the stroke from getting too thin: s = 5 would give 0.8, while s = 9 gives 1.44.
            QPen tick(ZODColor::bgPanel(), std::max(1.2, s * 0.16));
            tick.setCapStyle(Qt::RoundCap);
            p.setPen(tick);
            p.drawPolyline(QPolygonF{QPointF(box.left() + s * 0.22, box.center().y()),
                                     QPointF(box.left() + s * 0.42, box.bottom() - s * 0.25),
                                     QPointF(box.right() - s * 0.2, box.top() + s * 0.25)});
        } else {
            p.setPen(QPen(m_color, std::max(1.0, s * 0.12)));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        }
    } else {
        p.drawEllipse(box);
    }
}

} // namespace oryn
