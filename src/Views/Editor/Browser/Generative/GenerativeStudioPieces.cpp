// The studio's small painted pieces: title cards, loading rows and aspect pills.

#include "Core/Style/ORYNType.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Browser/Generative/GenerativeAspectPill.h"
#include "Views/Editor/Browser/Generative/GenerativeSkeletonRow.h"
#include "Views/Editor/Browser/Generative/GenerativeStudioLook.h"
#include "Views/Editor/Browser/Generative/TitleTemplateCard.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace oryn {

using namespace GenerativeStudioLook;

// ---- title template card ---------------------------------------------------

TitleTemplateCard::TitleTemplateCard(TitleMotionTemplate value, bool isSelected, std::function<void()> onSelect,
                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_template(value)
    , m_selected(isSelected)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setText(rawValue(value));
    setAccessibleName(rawValue(value));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The callback is moved into the connection and lives as long as the card. An empty function
    // is allowed and makes the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect)
            onSelect();
    });
}

void TitleTemplateCard::setHovering(bool hovering)
{
    if (m_hovering == hovering)
        return;
    m_hovering = hovering;
    update();
}

void TitleTemplateCard::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void TitleTemplateCard::leaveEvent(QEvent*)
{
    setHovering(false);
}

QColor TitleTemplateCard::fillColor() const
{
    // Selection wins over hovering, so a selected card keeps its purple tint under the pointer.
    if (m_selected)
        return withAlpha(studioPurple(), 0.2);
    return grey(m_hovering ? 0.12 : 0.08);
}

QSize TitleTemplateCard::sizeHint() const
{
    const QFontMetrics name(ORYNType::systemFont(8, ORYNFontWeight::medium));
    // Top margin, 20 for the symbol, a gap of 4, two lines of text and the bottom margin.
    // paintEvent() uses the same numbers, its text starting at 8 + 20 + 4 = 32, so both have to
    // change together.
    return {60, 8 + 20 + 4 + 2 * name.height() + 8};
}

QSize TitleTemplateCard::minimumSizeHint() const
{
    // The small width lets the three grid columns shrink in a narrow panel, while the height still
    // holds two lines.
    return {10, sizeHint().height()};
}

void TitleTemplateCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.fillPath(shape, fillColor());
    if (m_selected) {
        p.setPen(QPen(studioPurple(), 1));
        p.drawPath(shape);
    }
    const QRectF symbol(0, 8, width(), 20);
    OrynSymbols::paint(p, symbol, titleMotionPreviewIcon(m_template), 14, m_selected ? studioPurple() : grey(0.5));

    // The name, centred, at most two lines; what does not fit is cut off.
    const QFont font = ORYNType::systemFont(8, ORYNFontWeight::medium);
    const QFontMetrics metrics(font);
    p.setFont(font);
    p.setPen(grey(m_selected ? 0.92 : 0.55));
    const QRectF area(4, 32, width() - 8, 2 * metrics.height());
    QTextLayout layout(text(), font);
    QTextOption option(Qt::AlignHCenter);
    // Prefers to break between words but splits a word that is wider than the card.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (int lines = 0; lines < 2; ++lines) {
        QTextLine line = layout.createLine();
        // The text ran out before the second line, as it does with a short name.
        if (!line.isValid())
            break;
        // Setting the width is what breaks the line, so it has to come before the height is read
        // to place the next one.
        line.setLineWidth(area.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    p.save();
    p.setClipRect(area);
    layout.draw(&p, area.topLeft());
    p.restore();
}

// ---- loading row ----------------------------------------------------------

GenerativeSkeletonRow::GenerativeSkeletonRow(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(1200);
    // Repeats until stopped. The constructor does not start the animation; showEvent() does.
    m_animation->setLoopCount(-1);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setPhase(value.toDouble()); });
}

std::array<double, 3> GenerativeSkeletonRow::stops(double phase)
{
    const double at = std::clamp(phase, 0.0, 1.0);
    // The band's edges lie 0.3 to either side and are held within 0 and 1, the range gradient
    // stops accept. A phase of 0.5 gives 0.2, 0.5, 0.8, and 0.1 gives 0, 0.1, 0.4.
    return {std::max(at - 0.3, 0.0), at, std::min(at + 0.3, 1.0)};
}

void GenerativeSkeletonRow::setPhase(double phase)
{
    m_phase = std::clamp(phase, 0.0, 1.0);
    update();
}

void GenerativeSkeletonRow::showEvent(QShowEvent*)
{
    // Being shown again does not disturb a running sweep. A stopped animation starts again here,
    // so a phase set by hand holds only if the animation is stopped after the row is shown.
    if (m_animation->state() != QAbstractAnimation::Running)
        m_animation->start();
}

QSize GenerativeSkeletonRow::sizeHint() const
{
    return {200, 28 + 16};
}

void GenerativeSkeletonRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto [first, band, last] = stops(m_phase);
    // Each shape carries its own gradient across its own width.
    const auto fill = [&](const QRectF& r, double radius) {
        QLinearGradient shimmer(r.topLeft(), r.topRight());
        // The order matters at the ends, where two stops coincide and the later colour replaces
        // the earlier. At phase 0 the lighter band sits on the leading edge; at phase 1 the base
        // colour covers it.
        shimmer.setColorAt(first, grey(0.18));
        shimmer.setColorAt(band, grey(0.26));
        shimmer.setColorAt(last, grey(0.18));
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, shimmer);
    };
    const double top = (height() - 28) / 2.0;
    fill(QRectF(0, top, 44, 28), 4);
    const double barLeft = 44 + 8;
    // The two bars take 7 + 4 + 7 = 18 and are centred against the 28 high block. At the hinted
    // height of 44, top is 8 and the bars start at 13 and 24.
    const double barsTop = top + (28 - 18) / 2.0;
    // Held at zero for narrow rows: a width of 50 would otherwise give 50 - 52 - 8 = -10.
    fill(QRectF(barLeft, barsTop, std::max(0.0, width() - barLeft - 8.0), 7), 2);
    fill(QRectF(barLeft, barsTop + 11, 80, 7), 2);
}

// ---- aspect pill ------------------------------------------------------------

GenerativeAspectPill::GenerativeAspectPill(Ratio ratio, QWidget* parent)
    : QAbstractButton(parent)
    , m_ratio(ratio)
{
    setCursor(Qt::PointingHandCursor);
    setText(rawValue(ratio));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize GenerativeAspectPill::glyphSize(Ratio ratio)
{
    switch (ratio) {
    case Ratio::landscape: return {28, 16};
    case Ratio::portrait: return {12, 20};
    case Ratio::square: return {18, 18};
    case Ratio::cinematic: return {32, 14};
    }
    // Reached only by a value outside the four ratios; the empty size makes paintEvent() draw no
    // usable glyph.
    return {};
}

void GenerativeAspectPill::setSelectedRatio(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize GenerativeAspectPill::sizeHint() const
{
    const QFontMetrics metrics(ORYNType::systemFont(8, ORYNFontWeight::semibold));
    // A band of 20 for the glyph, a gap of 4 and one line of text. paintEvent() starts the text at
    // 24 to match.
    return {40, 20 + 4 + metrics.height()};
}

void GenerativeAspectPill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize glyph = glyphSize(m_ratio);
    // Centres the glyph across the pill and within the top 20, so labels line up whatever the
    // ratio. In a pill 60 wide, the 28 by 16 landscape glyph starts at x 16, y 2.
    const QRectF box((width() - glyph.width()) / 2.0, (20 - glyph.height()) / 2.0, glyph.width(), glyph.height());
    QPainterPath path;
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.fillPath(path, m_selected ? studioPurple() : grey(0.2));
    if (!m_selected) {
        p.setPen(QPen(grey(0.32), 1));
        p.drawPath(path);
    }
    p.setFont(ORYNType::systemFont(8, m_selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    p.setPen(m_selected ? grey(0.9) : grey(0.45));
    p.drawText(QRectF(0, 24, width(), height() - 24), Qt::AlignHCenter | Qt::AlignTop, text());
}

} // namespace oryn
