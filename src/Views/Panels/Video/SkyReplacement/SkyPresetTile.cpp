/*
 * Paints one sky preset as a fixed 56 by 36 rounded swatch with its icon, over a label of two
 * lines. sizeHint and paintEvent work out the label's height separately from the same font size
 * and gap, so a change to one must be repeated in the other.
 */
#include "Views/Panels/Video/SkyReplacement/SkyPresetTile.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace oryn {

namespace {

constexpr QSizeF kSwatch(56, 36);

} // namespace

SkyPresetTile::SkyPresetTile(SkyPreset preset, QWidget* parent)
    : QAbstractButton(parent)
    , m_preset(std::move(preset))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_preset.name);
    setAccessibleName(m_preset.name);
}

void SkyPresetTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize SkyPresetTile::sizeHint() const
{
    const QFontMetrics m(ORYNType::systemFont(7));
    return {int(kSwatch.width()), int(kSwatch.height()) + 4 + 2 * m.height()};
}

void SkyPresetTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch(QPointF(0, 0), kSwatch);
    QPainterPath path;
    // The inset of 1 leaves room for the selection outline: a pen of width 2 centred on this path
    // covers 0 to 2 at the left edge.
    path.addRoundedRect(swatch.adjusted(1, 1, -1, -1), 8, 8);
    p.fillPath(path, m_preset.previewColor);
    QColor ink = ZODColor::textPrimary();
    ink.setAlphaF(0.8f);
    OrynSymbols::paint(p, swatch, m_preset.icon, 16, ink);
    if (m_selected)
        p.strokePath(path, QPen(ZODColor::textPrimary(), 2));
    p.setFont(ORYNType::systemFont(7));
    p.setPen(m_selected ? ZODColor::aiPurple() : ZODColor::textSecondary());
    const QFontMetrics m(p.font());
    const QRectF label(0, kSwatch.height() + 4, kSwatch.width(), 2 * m.height());
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    // A long name can wrap to more than two lines; the clip hides what falls below the second.
    p.setClipRect(label);
    p.drawText(label, m_preset.name, option);
}

} // namespace oryn
