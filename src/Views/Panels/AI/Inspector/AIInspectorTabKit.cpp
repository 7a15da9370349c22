/*
 * Supplies the building blocks of the AI tab's sections: columns, labels, buttons, symbols,
 * painted chips and a few fixed colours. Symbol names for buttons, symbol views and chips pass
 * through one lookup that substitutes a similar symbol when the requested one is not available.
 * Widgets are created under the parent the caller gives, which then owns them by Qt's rules, while
 * adding them to a layout is left to the caller.
 */
#include "Views/Panels/AI/Inspector/AIInspectorTabKit.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

/// A chip drawn in one paint: optional symbol and text on a rounded fill.
class PaintedChip : public QWidget {
public:
    // Expects a symbol name that is already resolved, since paintEvent draws it as given; chip()
    // takes care of that. The symbol is one unit smaller than the text.
    PaintedChip(QString text, double size, ORYNFontWeight weight, QColor textColor, QColor fill, QColor outline,
                double radius, int hPad, int vPad, QString symbol, QWidget* parent)
        : QWidget(parent)
        , m_text(std::move(text))
        , m_font(ORYNType::systemFont(size, weight))
        , m_textColor(std::move(textColor))
        , m_fill(std::move(fill))
        , m_outline(std::move(outline))
        , m_radius(radius)
        , m_hPad(hPad)
        , m_vPad(vPad)
        , m_symbol(std::move(symbol))
        , m_symbolSize(size - 1)
    {
        // The layout must use sizeHint as it is, because the hint already contains text, symbol
        // and padding.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The text is painted rather than held by a label, so assistive tools need it as a name.
        setAccessibleName(m_text);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(m_font);
        // The gap of 4 must match the one in paintEvent. For size 8 with a symbol this adds 7 + 4
        // = 11; a text 30.2 wide with hPad 4 then gives ceil(41.2) + 8 = 50.
        const double symbol = m_symbol.isEmpty() ? 0 : m_symbolSize + 4;
        return {int(std::ceil(fm.horizontalAdvance(m_text) + symbol)) + 2 * m_hPad,
                int(std::ceil(fm.height())) + 2 * m_vPad};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the outline's stroke inside the widget, where it would
        // otherwise be clipped.
        const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Caps the radius at half the height: a chip 14 high has a face of 13, so the limit is 6.5
        // and the ends become round.
        const double radius = std::min(m_radius, face.height() / 2);
        QPainterPath shape;
        shape.addRoundedRect(face, radius, radius);
        p.fillPath(shape, m_fill);
        // A fully transparent outline, as the draft chips pass, skips the stroke.
        if (m_outline.alpha() > 0) {
            p.setPen(QPen(m_outline, 0.5));
            p.drawPath(shape);
        }
        QRectF inner = QRectF(rect()).adjusted(m_hPad, 0, -m_hPad, 0);
        if (!m_symbol.isEmpty()) {
            OrynSymbols::paint(p, QRectF(inner.left(), inner.top(), m_symbolSize, inner.height()), m_symbol,
                               m_symbolSize, m_textColor);
            inner.setLeft(inner.left() + m_symbolSize + 4);
        }
        p.setFont(m_font);
        p.setPen(m_textColor);
        // The text is shortened with an ellipsis if the chip ends up narrower than its hint.
        p.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, inner.width()));
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_textColor, m_fill, m_outline;
    double m_radius;
    int m_hPad, m_vPad;
    QString m_symbol;
    double m_symbolSize;
};

} // namespace

// Maps a symbol name to one that can be drawn. The table is consulted only when the name itself is
// unavailable, so "hourglass" becomes "clock" just in that case. The replacement is not checked
// again, so a new entry should name an available symbol.
QString AIInspectorTabKit::drawable(const QString& name)
{
    static const QHash<QString, QString> nearest{
        {u"4k.tv.fill"_s, u"tv.fill"_s},
        {u"brain.head.profile"_s, u"brain"_s},
        {u"chart.bar"_s, u"chart.bar.xaxis"_s},
        {u"clock.badge.exclamationmark"_s, u"clock.badge"_s},
        {u"doc.richtext"_s, u"doc.text.fill"_s},
        {u"doc.text"_s, u"doc.text.fill"_s},
        {u"macwindow.badge.plus"_s, u"doc.badge.plus"_s},
        {u"paintbrush.pointed"_s, u"paintbrush"_s},
        {u"pause.rectangle"_s, u"pause.rectangle.fill"_s},
        {u"person.crop.rectangle.stack"_s, u"person.crop.rectangle"_s},
        {u"plus.square.on.square"_s, u"doc.on.doc"_s},
        {u"square.split.diagonal"_s, u"square.split.2x1"_s},
        {u"text.below.photo.fill"_s, u"text.below.photo"_s},
        {u"hourglass"_s, u"clock"_s},
        {u"livephoto"_s, u"photo.on.rectangle"_s},
    };
    if (name.isEmpty() || OrynSymbols::isAvailable(name))
        return name;
    // A name without an entry comes back unchanged.
    return nearest.value(name, name);
}

// The layout pointer is written unconditionally and must not be null.
QWidget* AIInspectorTabKit::column(QWidget* parent, int spacing, QVBoxLayout** layout, QMargins margins)
{
    auto* w = new QWidget(parent);
    auto* col = new QVBoxLayout(w);
    col->setContentsMargins(margins);
    col->setSpacing(spacing);
    *layout = col;
    return w;
}

QLabel* AIInspectorTabKit::text(const QString& text, double size, const QColor& color, QWidget* parent,
                                ORYNFontWeight weight, bool wrap, bool monospaced)
{
    QLabel* label = PanelKit::label(text, size, weight, color, monospaced, parent);
    label->setWordWrap(wrap);
    // A long text never widens the column: it is cut at the column's edge.
    if (!wrap)
        label->setMinimumWidth(1);
    return label;
}

AITabButton* AIInspectorTabKit::button(const QString& name, const QString& title, AITabButtonLook look, QWidget* parent,
                                       std::function<void()> action)
{
    // Has to happen before the look is moved into the button.
    look.symbol = drawable(look.symbol);
    auto* b = new AITabButton(title, std::move(look), parent);
    b->setObjectName(name);
    // An empty action is allowed; the click then does nothing. Using the button as context ends
    // the connection with it.
    QObject::connect(b, &QAbstractButton::clicked, b, [action = std::move(action)] {
        if (action)
            action();
    });
    return b;
}

QWidget* AIInspectorTabKit::symbol(const QString& name, double size, const QColor& color, QWidget* parent)
{
    return new SymbolView(drawable(name), size, color, parent);
}

QWidget* AIInspectorTabKit::chip(const QString& text, double size, const QColor& textColor, const QColor& fill,
                                 const QColor& outline, double radius, int hPad, int vPad, QWidget* parent,
                                 ORYNFontWeight weight, const QString& symbol)
{
    return new PaintedChip(text, size, weight, textColor, fill, outline, radius, hPad, vPad, drawable(symbol), parent);
}

QColor AIInspectorTabKit::green()
{
    return ZODColor::literal(0.2, 0.75, 0.35);
}

QColor AIInspectorTabKit::amber()
{
    return ZODColor::literal(0.95, 0.72, 0.1);
}

QColor AIInspectorTabKit::red()
{
    return ZODColor::literal(0.85, 0.25, 0.25);
}

} // namespace oryn
