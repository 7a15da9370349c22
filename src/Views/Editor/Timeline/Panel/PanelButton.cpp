#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

namespace {

const char* const kLookScheme = "orynLookScheme";

QFont textFont(const PanelButtonLook& l)
{
    return ORYNType::systemFont(l.textSize, l.weight, l.monospaced);
}

QFont badgeFont()
{
    return ORYNType::systemFont(8, ORYNFontWeight::semibold, true);
}

double symbolBox(const PanelButtonLook& l)
{
    return std::max(l.symbolSize + 2, l.symbolFrame);
}

QSizeF badgeSize(const QString& text)
{
    const QFontMetricsF fm(badgeFont());
    return {fm.horizontalAdvance(text) + 8, fm.height() + 2};
}

} // namespace

PanelButton::PanelButton(PanelButtonLook look, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent)
    , m_look(std::move(look))
    , m_action(std::move(action))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setProperty(kLookScheme, int(ZODColor::scheme()));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    if (m_look.fixedSize)
        setFixedSize(*m_look.fixedSize);
    nameForAccessibility();
}

bool PanelButton::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTipChange)
        nameForAccessibility();
    return QAbstractButton::event(e);
}

void PanelButton::nameForAccessibility()
{
    // The text is painted, not set on the button, so it is named here.
    setAccessibleName(!m_look.text.isEmpty() ? m_look.text : toolTip());
}

void PanelButton::setLook(const PanelButtonLook& look)
{
    if (look == m_look)
        return;
    const bool resized = look.fixedSize != m_look.fixedSize || look.text != m_look.text || look.symbol != m_look.symbol
        || look.badge != m_look.badge;
    m_look = look;
    if (m_look.fixedSize)
        setFixedSize(*m_look.fixedSize);
    nameForAccessibility();
    if (resized)
        updateGeometry();
    update();
}

QSize PanelButton::contentSize() const
{
    double w = 0, h = 0;
    if (!m_look.symbol.isEmpty()) {
        w += symbolBox(m_look);
        h = m_look.symbolSize + 2;
    }
    if (!m_look.text.isEmpty()) {
        const QFontMetricsF fm(textFont(m_look));
        if (w > 0)
            w += m_look.spacing;
        w += std::ceil(fm.horizontalAdvance(m_look.text));
        h = std::max(h, fm.height());
    }
    if (m_look.badge) {
        const QSizeF b = badgeSize(*m_look.badge);
        w += m_look.spacing + b.width();
        h = std::max(h, b.height());
    }
    if (!m_look.trailingMark.isEmpty()) {
        w += m_look.spacing * 2 + m_look.trailingMarkSize + 2;
        h = std::max(h, m_look.trailingMarkSize + 2);
    }
    return QSize(int(std::ceil(w)) + m_look.padding.left() + m_look.padding.right(),
                 int(std::ceil(h)) + m_look.padding.top() + m_look.padding.bottom());
}

QSize PanelButton::sizeHint() const
{
    return m_look.fixedSize ? *m_look.fixedSize : contentSize();
}

QSize PanelButton::minimumSizeHint() const
{
    if (m_look.fixedSize)
        return *m_look.fixedSize;
    QSize s = contentSize();
    if (m_look.elideMiddle)
        s.setWidth(std::min(s.width(), 48));
    return s;
}

void PanelButton::paintEvent(QPaintEvent*)
{
    // The look's colours were given in the scheme the button was built in; a change
    // of theme since then carries them over once.
    const auto given = EditorColorScheme(property(kLookScheme).toInt());
    if (const EditorColorScheme now = ZODColor::scheme(); now != given) {
        using Use = ZODColor::Use;
        const auto follow = [&](QColor& c, Use use) { c = ZODColor::counterpart(c, given, now, use); };
        follow(m_look.symbolColor, Use::text);
        follow(m_look.textColor, Use::text);
        follow(m_look.badgeTextColor, Use::text);
        follow(m_look.trailingMarkColor, Use::text);
        follow(m_look.badgeFill, Use::fill);
        if (m_look.fill)
            follow(*m_look.fill, Use::fill);
        if (m_look.border)
            follow(*m_look.border, Use::border);
        setProperty(kLookScheme, int(now));
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.4);
    const QRectF r = QRectF(rect());
    const double radius = m_look.radius < 0 ? r.height() / 2 : m_look.radius;
    if (m_look.fill) {
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, *m_look.fill);
    }
    if (m_look.border) {
        const double half = m_look.borderWidth / 2;
        p.setPen(QPen(*m_look.border, m_look.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(half, half, -half, -half), std::max(0.0, radius - half),
                          std::max(0.0, radius - half));
    }
    const QRectF inner = r.marginsRemoved(QMarginsF(m_look.padding));
    const double cy = r.center().y();
    const QSize natural = contentSize();
    const double contentW = natural.width() - m_look.padding.left() - m_look.padding.right();
    const double markW = m_look.trailingMark.isEmpty() ? 0 : m_look.trailingMarkSize + 2;
    if (markW > 0)
        OrynSymbols::paint(p, QRectF(inner.right() - markW, cy - markW / 2, markW, markW), m_look.trailingMark,
                           m_look.trailingMarkSize, m_look.trailingMarkColor);
    double x = m_look.leading ? inner.left() : inner.left() + std::max(0.0, (inner.width() - contentW) / 2);
    const bool hasSymbol = !m_look.symbol.isEmpty();
    const double symbolW = hasSymbol ? symbolBox(m_look) : 0;
    const double gap = hasSymbol && !m_look.text.isEmpty() ? m_look.spacing : 0;
    const double badgeW = m_look.badge ? badgeSize(*m_look.badge).width() + m_look.spacing : 0;
    const double markRoom = markW > 0 ? markW + m_look.spacing * 2 : 0;
    const double textW =
        std::max(0.0, std::min(contentW - markRoom, inner.width() - markRoom) - symbolW - gap - badgeW);
    auto drawSymbol = [&](double at) {
        const double side = m_look.symbolSize + 2;
        OrynSymbols::paint(p, QRectF(at + (symbolW - side) / 2, cy - side / 2, side, side), m_look.symbol,
                           m_look.symbolSize, m_look.symbolColor);
    };
    if (hasSymbol && !m_look.symbolTrailing) {
        drawSymbol(x);
        x += symbolW + gap;
    }
    if (!m_look.text.isEmpty()) {
        const QFont f = textFont(m_look);
        const QFontMetricsF fm(f);
        p.setFont(f);
        p.setPen(m_look.textColor);
        const QString shown = m_look.elideMiddle ? fm.elidedText(m_look.text, Qt::ElideMiddle, textW) : m_look.text;
        p.drawText(QRectF(x, r.top(), textW + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
        x += textW;
    }
    if (m_look.badge) {
        const QSizeF b = badgeSize(*m_look.badge);
        const QRectF br(x + m_look.spacing, cy - b.height() / 2, b.width(), b.height());
        QPainterPath capsule;
        capsule.addRoundedRect(br, b.height() / 2, b.height() / 2);
        p.fillPath(capsule, m_look.badgeFill);
        p.setFont(badgeFont());
        p.setPen(m_look.badgeTextColor);
        p.drawText(br, Qt::AlignCenter, *m_look.badge);
        x = br.right();
    }
    if (hasSymbol && m_look.symbolTrailing)
        drawSymbol(x + gap);
}

} // namespace oryn
