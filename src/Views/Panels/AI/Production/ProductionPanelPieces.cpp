/*
 * Builds the headings, buttons and colours of the production panel, plus two widgets that paint
 * themselves. The free functions keep no state; they create or restyle widgets, and the caller
 * still lays them out and connects their signals. The progress ring holds a fraction and a text
 * and repaints when they are set, while the launch button paints from its own size, font, text and
 * pressed state.
 */
#include "Views/Panels/AI/Production/ProductionPanelPieces.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace ProductionPanelPieces {

QWidget* sectionHeader(const QString& symbol, const QString& title, QWidget* parent)
{
    auto* header = new QWidget(parent);
    QHBoxLayout* row = Kit::row(header, {}, 8);
    row->addWidget(new SymbolView(symbol, 11, ZODColor::aiPurple(), header));
    row->addWidget(Kit::label(title.toUpper(), 12, ORYNFontWeight::bold, ZODColor::textSecond(), false, header));
    row->addStretch(1);
    return header;
}

// One colour drives the whole button: full strength for the text, 15% for the fill, 40% for the
// edge, and 30% for the fill while pressed.
QPushButton* controlButton(const QString& title, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setFont(ORYNType::uiFont(11, ORYNFontWeight::semibold));
    button->setCursor(Qt::PointingHandCursor);
    Kit::styleLook(button,
                   {.normal = {.text = color,
                               .fill = ZODColor::withOpacity(color, 0.15),
                               .edge = Kit::SheetEdge(1, ZODColor::withOpacity(color, 0.4)),
                               .radius = 8,
                               .padding = {8, 12}},
                    .pressed = Kit::SheetBox{.fill = ZODColor::withOpacity(color, 0.3)}});
    return button;
}

// The button becomes checkable but joins no group, so exclusive choice is up to the caller. The
// unchecked edge is transparent yet already has the outline width, so checking recolours it
// without shifting the content.
void styleChoice(QPushButton* button, const QString& name, double fillOpacity, double outline)
{
    button->setObjectName(name);
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    Kit::styleOwnLook(button,
                      {.normal = {.fill = ZODColor::bgLift(),
                                  .edge = Kit::SheetEdge(outline, Kit::SheetColour::transparent()),
                                  .radius = 8,
                                  .alignLeft = true},
                       .checked = Kit::SheetBox{.fill = ZODColor::withOpacity(ZODColor::aiPurple(), fillOpacity),
                                                .edgeColour = ZODColor::aiPurple()}});
}

// With no default case, a compiler can warn when a stage state is added without a colour. The last
// return covers values outside the enumeration.
QColor stageColor(StageState state)
{
    switch (state) {
    case StageState::pending:
    case StageState::skipped: return ZODColor::textTertiary();
    case StageState::running: return ZODColor::aiPurple();
    case StageState::complete: return ZODColor::textPrimary();
    case StageState::failed: return ZODColor::red();
    }
    return ZODColor::textTertiary();
}

QColor logColor(ProductionLogLevel level)
{
    switch (level) {
    case ProductionLogLevel::info: return ZODColor::accent();
    case ProductionLogLevel::success: return ZODColor::green();
    case ProductionLogLevel::warning: return ZODColor::orange();
    case ProductionLogLevel::error: return ZODColor::red();
    }
    return ZODColor::accent();
}

} // namespace ProductionPanelPieces

ProductionProgressRing::ProductionProgressRing(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(44, 44);
}

// The text is stored as given, not worked out from the fraction, so callers must keep the two in
// step. A fraction of 1.2 is held as 1.0.
void ProductionProgressRing::setFraction(double fraction, const QString& text)
{
    m_fraction = std::clamp(fraction, 0.0, 1.0);
    m_text = text;
    update();
}

void ProductionProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half of the 4 pixel pen falls outside the path, so the 2 pixel inset keeps the stroke within
    // the widget.
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(ZODColor::bgLift(), 4));
    p.drawEllipse(ring);
    if (m_fraction > 0) {
        p.setPen(QPen(ZODColor::aiPurple(), 4, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so
        // this starts at the top and the negative span runs clockwise. A fraction of 0.25 spans
        // -1440, a quarter turn.
        p.drawArc(ring, 90 * 16, -int(m_fraction * 360 * 16));
    }
    p.setPen(ZODColor::textPrimary());
    p.setFont(ORYNType::monoFont(10, ORYNFontWeight::bold));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

ProductionLaunchButton::ProductionLaunchButton(QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(u"produceMyVideo"_s);
    setText(u"Produce My Video"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(52);
    setFont(ORYNType::uiFont(15, ORYNFontWeight::bold));
}

void ProductionLaunchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    QLinearGradient fill(rect().topLeft(), rect().topRight());
    fill.setColorAt(0, ZODColor::aiPurple());
    fill.setColorAt(1, ZODColor::aiMag());
    p.fillPath(shape, fill);
    // The dark layer goes over the gradient but under the icon and text, which keep their full
    // brightness while pressed.
    if (isDown())
        p.fillPath(shape, ZODColor::withOpacity(ZODColor::black(), 40 / 255.0));
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(text());
    // Icon, gap and text are centred as one block. At width 400 with text 150 wide, the block is
    // 172, the icon starts at 114 and the text at 136.
    const int total = 14 + 8 + textWidth;
    const int left = (width() - total) / 2;
    OrynSymbols::paint(p, QRectF(left, (height() - 14) / 2.0, 14, 14), u"bolt.fill"_s, 14, ZODColor::textPrimary());
    p.setPen(ZODColor::textPrimary());
    p.setFont(font());
    p.drawText(QRect(left + 22, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace oryn
