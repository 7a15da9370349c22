/*
 * Paints a template tile by hand and turns its two kinds of press into callbacks. The constructor
 * keeps its own template and builds the star as a child button, resizeEvent() pins that star to
 * the top right corner, and paintEvent() draws everything else from the template and the selected
 * flag. Neither value changes after construction, so a new selection or favourite state needs a
 * new tile.
 */
#include "Views/Panels/Effects/MotionTemplates/TemplateTile.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

namespace {

using C = MotionTemplate::TemplateCategory;

// sizeHint() in the header spells out the same 60, so the two must change together.
constexpr int kPreviewHeight = 60;

QString starSymbol(bool favourite)
{
    return favourite ? QStringLiteral("star.fill") : QStringLiteral("star");
}

QColor starColour(bool favourite)
{
    return favourite ? QColor(255, 204, 0) : ZODColor::withOpacity(Qt::white, 0.5);
}

} // namespace

QColor TemplateTile::tileColor(MotionTemplate::TemplateCategory category)
{
    // The platform's named system colours.
    switch (category) {
    case C::titles: return {0, 122, 255};
    case C::transitions: return {175, 82, 222};
    case C::lowerThirds: return {48, 176, 199};
    case C::backgrounds: return {142, 142, 147};
    case C::infographics: return {52, 199, 89};
    case C::callouts: return {255, 149, 0};
    case C::endScreens: return {255, 59, 48};
    }
    // Reached for a value that no case names; it gets the grey of backgrounds.
    return {142, 142, 147};
}

QString TemplateTile::symbol(MotionTemplate::TemplateCategory category)
{
    switch (category) {
    case C::titles: return QStringLiteral("textformat");
    case C::transitions: return QStringLiteral("arrow.left.arrow.right");
    case C::lowerThirds: return QStringLiteral("captions.bubble");
    case C::backgrounds: return QStringLiteral("photo");
    case C::infographics: return QStringLiteral("chart.bar");
    case C::callouts: return QStringLiteral("bubble.left");
    case C::endScreens: return QStringLiteral("square.grid.2x2");
    }
    return {};
}

TemplateTile::TemplateTile(MotionTemplate value, bool isSelected, std::function<void()> onSelect,
                           std::function<void()> onFavorite, QWidget* parent)
    : QPushButton(parent)
    , m_template(std::move(value))
    , m_selected(isSelected)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(m_template.name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // As a child of the tile, the star takes its own mouse presses, so pressing it does not also
    // select the tile.
    m_star = PanelKit::symbolButton(starSymbol(m_template.isFavorite), 9, starColour(m_template.isFavorite), this);
    m_star->setAccessibleName(m_template.isFavorite ? QStringLiteral("Remove from Favorites")
                                                    : QStringLiteral("Add to Favorites"));
    connect(this, &QPushButton::clicked, this, [onSelect = std::move(onSelect)] {
        if (onSelect)
            onSelect();
    });
    connect(m_star, &QPushButton::clicked, this, [onFavorite = std::move(onFavorite)] {
        if (onFavorite)
            onFavorite();
    });
}

void TemplateTile::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    const QSize star = m_star->sizeHint();
    m_star->setGeometry(width() - star.width() - 4, 4, star.width(), star.height());
}

void TemplateTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Inset by 1 on each side: a tile 80 wide gets a preview 78 wide, from y 1 to y 61.
    const QRectF preview(1, 1, width() - 2, kPreviewHeight);
    QPainterPath block;
    block.addRoundedRect(preview, 8, 8);
    p.fillPath(block, ZODColor::withOpacity(tileColor(m_template.category), 0.5));
    const QColor primary = ZODColor::textPrimary();
    OrynSymbols::paint(p, QRectF(preview.left(), preview.top() + 10, preview.width(), 20), symbol(m_template.category),
                       16, ZODColor::withOpacity(primary, 0.7));
    p.setFont(ORYNType::systemFont(8, ORYNFontWeight::medium));
    p.setPen(ZODColor::withOpacity(primary, 0.9));
    const QFontMetrics metrics(p.font());
    // The name has 6 of margin on both sides, which leaves 66 of an 80 wide tile; a longer name is
    // cut with an ellipsis.
    const QRectF nameBox(preview.left() + 6, preview.top() + 34, preview.width() - 12, metrics.height());
    p.drawText(nameBox, Qt::AlignCenter, metrics.elidedText(m_template.name, Qt::ElideRight, int(nameBox.width())));
    p.setFont(ORYNType::systemFont(8));
    p.setPen(ZODColor::textSecondary());
    // The length starts 4 below the preview and is 12 high, so it ends at y 77 of the hinted 82.
    p.drawText(QRectF(0, preview.bottom() + 4, width(), 12), Qt::AlignHCenter | Qt::AlignVCenter,
               QString::asprintf("%.1fs", m_template.duration));
    if (m_selected) {
        QPainterPath outline;
        // The 2 wide pen is centred on its path, so the inset of 1 keeps the whole stroke inside
        // the tile.
        outline.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        p.setPen(QPen(ZODColor::accent(), 2));
        p.drawPath(outline);
    }
}

} // namespace oryn
