/*
 * Builds the small label, button and background pieces the editor's panels are made of. The two
 * button classes are private to this code: callers get them as QAbstractButton from the factory
 * functions, which also connect the click action. Both classes keep the colours they were given
 * together with the scheme of that moment, and convert them to the current scheme at each paint,
 * so a repaint is enough after a theme change. Labels and backgrounds put their colour into the
 * widget's palette once.
 */
#include "Views/Components/EditorChrome.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace oryn::EditorChrome {

namespace {

// A text button that paints itself, so the dark theme never shows a light
// platform face behind it.
class FlatTextButton : public QAbstractButton {
public:
    FlatTextButton(const QColor& color, const QColor& fill, const QColor& outline, double radius, int hPad, int vPad,
                   QWidget* parent)
        : QAbstractButton(parent)
        , m_color(color)
        , m_fill(fill)
        , m_outline(outline)
        , m_radius(radius)
        , m_hPad(hPad)
        , m_vPad(vPad)
        , m_scheme(ZODColor::scheme())
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        // The 6 is the gap between icon and text, and paintEvent uses the same number, so change
        // both together. With text 40 wide, a 16-wide icon and hPad 10 the hint is 40 + 22 + 20 +
        // 2 = 84.
        const int iconRoom = icon().isNull() ? 0 : iconSize().width() + 6;
        return {fm.horizontalAdvance(text()) + iconRoom + 2 * m_hPad + 2, fm.height() + 2 * m_vPad};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so the 1-wide outline falls on whole pixels and is not cut
        // off at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // The colours were given in the scheme the button was built in; a change of
        // theme since then carries them over.
        const EditorColorScheme now = ZODColor::scheme();
        const QColor color = ZODColor::counterpart(m_color, m_scheme, now, ZODColor::Use::text);
        const QColor outline = ZODColor::counterpart(m_outline, m_scheme, now, ZODColor::Use::border);
        QColor fill = ZODColor::counterpart(m_fill, m_scheme, now, ZODColor::Use::fill);
        if (isDown() && fill.alpha() > 0)
            fill = fill.darker(115);
        p.setPen(outline.alpha() > 0 ? QPen(outline, 1) : Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, m_radius, m_radius);
        // Disabled text keeps its hue but takes a fixed alpha of 110, whatever alpha the colour
        // had.
        p.setPen(isEnabled() ? color : QColor(color.red(), color.green(), color.blue(), 110));
        p.setFont(font());
        if (icon().isNull()) {
            p.drawText(rect(), Qt::AlignCenter, text());
        } else {
            // Icon and text centred together as one group.
            const QSize is = iconSize();
            const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
            // In the 84-wide example, (84 - 16 - 6 - 40) / 2 puts the icon at 11 and the text at
            // 33. A button narrower than the group gives a negative left, which cuts both ends
            // alike.
            const int left = (width() - is.width() - 6 - textWidth) / 2;
            icon().paint(&p, QRect(QPoint(left, (height() - is.height()) / 2), is));
            p.drawText(QRect(left + is.width() + 6, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                       text());
        }
        // The focus policy is Tab only, so a mouse click does not bring up this dotted ring.
        if (hasFocus()) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.35), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(1, 1, -1, -1), m_radius, m_radius);
        }
    }

private:
    QColor m_color, m_fill, m_outline;
    double m_radius;
    int m_hPad, m_vPad;
    // The scheme m_color, m_fill and m_outline belong to. They are never overwritten with
    // converted colours, so repeated theme changes do not add up rounding or drift.
    EditorColorScheme m_scheme;
};

// Paints its symbol through OrynSymbols with no face behind it, so pressed and disabled states
// show only in the symbol's colour: lighter while down, 35% opacity when disabled.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(const QString& symbol, double size, const QColor& color, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(symbol)
        , m_size(size)
        , m_color(color)
        , m_scheme(ZODColor::scheme())
    {
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        // The fraction of the size is dropped before the 8 points of room are added: 10.5 gives a
        // side of 18.
        const int side = static_cast<int>(m_size) + 8;
        return {side, side};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor given = ZODColor::counterpart(m_color, m_scheme, ZODColor::scheme(), ZODColor::Use::text);
        QColor color = isDown() ? given.lighter(130) : given;
        if (!isEnabled())
            color = ZODColor::withOpacity(color, 0.35);
        OrynSymbols::paint(p, QRectF(rect()), m_symbol, m_size, color);
    }

private:
    QString m_symbol;
    double m_size;
    QColor m_color;
    EditorColorScheme m_scheme;
};

} // namespace

QLabel* label(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    // QLabel's default format guesses from the text, so a string holding tags would be rendered as
    // markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

QAbstractButton* flatButton(const QString& text, const QFont& font, const QColor& color, const QColor& fill,
                            double radius, int hPad, int vPad, std::function<void()> action, const QColor& outline,
                            QWidget* parent)
{
    auto* b = new FlatTextButton(color, fill, outline, radius, hPad, vPad, parent);
    b->setText(text);
    b->setFont(font);
    // An empty std::function throws when called, so without an action nothing is connected. The
    // lambda owns the action and goes with the button.
    if (action)
        QObject::connect(b, &QAbstractButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

QAbstractButton* symbolButton(const QString& symbol, double size, const QColor& color, const QString& tooltip,
                              std::function<void()> action, QWidget* parent)
{
    auto* b = new SymbolButton(symbol, size, color, parent);
    b->setToolTip(tooltip);
    if (action)
        QObject::connect(b, &QAbstractButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

void fillBackground(QWidget* widget, const QColor& color)
{
    // A plain child widget does not paint its palette's Window colour by itself; without this flag
    // the colour set below would not show.
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
}

} // namespace oryn::EditorChrome
