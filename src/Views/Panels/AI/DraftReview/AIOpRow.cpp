/*
 * Paints one draft operation as a row and tells where its Skip / Restore button lies. The row is
 * laid out from the right edge inwards: action column, effect column, then the detail takes what
 * is left beside the icon. Painting and hit testing share one button rectangle, so a click lands
 * where the button is drawn.
 */
#include "Views/Panels/AI/DraftReview/AIOpRow.h"

#include "AI/Controls/AIDraftReviewModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace oryn {

using namespace Qt::StringLiterals;

QRect AIOpRow::buttonRect(const QRect& row)
{
    // Must match the action rectangle in paint. For a row 500 wide starting at 0, it spans 404 to
    // 487, the button 408 to 463 and the check mark 468 to 487.
    const QRect action(row.right() - 12 - kActionWidth + 1, row.top(), kActionWidth, row.height());
    const int w = 56;
    return {action.right() - 20 - 4 - w + 1, action.center().y() - 10, w, 20};
}

void AIOpRow::paint(QPainter& p, const QRect& row, const AIEditOperation& operation, bool skipped, bool last)
{
    const AIOpRowText text = AIDraftReviewModel::rowText(operation);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(skipped ? 0.55 : 1.0);
    const QRect inner = row.adjusted(12, 0, -12, 0);
    const QRect icon(inner.left(), row.top(), 16, row.height());
    OrynSymbols::paint(p, icon, text.icon, 12, skipped ? ZODColor::textTertiary() : ZODColor::aiPurple());

    const QRect action(inner.right() - kActionWidth + 1, row.top(), kActionWidth, row.height());
    const QRect effect(action.left() - 8 - kEffectWidth, row.top(), kEffectWidth, row.height());
    const QRect detail(icon.right() + 9, row.top() + 4, effect.left() - 8 - icon.right() - 9, row.height() - 8);

    QFont font = ORYNType::uiFont(11);
    font.setStrikeOut(skipped);
    p.setFont(font);
    p.setPen(skipped ? ZODColor::textTertiary() : ZODColor::textPrimary());
    const QFontMetrics metrics(font);
    // The detail wraps over about two lines, so eliding starts past twice its width; one average
    // character is held back for the space lost at the wrap.
    QString shown = text.label;
    if (metrics.horizontalAdvance(shown) > detail.width() * 2)
        shown = metrics.elidedText(shown, Qt::ElideRight, detail.width() * 2 - metrics.averageCharWidth());
    p.drawText(detail, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, shown);

    p.setFont(ORYNType::monoFont(10));
    p.setPen(ZODColor::textSecondary());
    p.drawText(effect, Qt::AlignRight | Qt::AlignVCenter, text.diff);

    const QRect button = buttonRect(row);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(button).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    p.fillPath(shape, ZODColor::bgLift());
    p.setPen(QPen(ZODColor::border(), 0.5));
    p.drawPath(shape);
    p.setFont(ORYNType::uiFont(9, ORYNFontWeight::semibold));
    p.setPen(ZODColor::textSecondary());
    p.drawText(button, Qt::AlignCenter, skipped ? u"Restore"_s : u"Skip"_s);
    if (!skipped)
        OrynSymbols::paint(p, QRect(action.right() - 19, row.top(), 20, row.height()), u"checkmark"_s, 8,
                           ZODColor::green());
    // Restored before the separator, so a skipped row's reduced opacity does not fade the line.
    p.restore();
    if (!last) {
        p.setPen(QPen(ZODColor::borderSoft(), 1));
        p.drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    }
}

} // namespace oryn
