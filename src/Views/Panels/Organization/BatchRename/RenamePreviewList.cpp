/*
 * Paints a fixed-pitch scrolling list of before and after names straight onto the viewport, with
 * no child widget per row. New rows and resizes both recompute the scroll range, and painting
 * turns the scroll position into the first row to draw and stops below the bottom edge. The range
 * and the painting rest on the same height, gap and inset, so a change to one sum must be made in
 * the other.
 */
#include "Views/Panels/Organization/BatchRename/RenamePreviewList.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace oryn {

namespace {
constexpr int kRowHeight = 22;
constexpr int kRowGap = 4;
constexpr int kInset = 8;
} // namespace

RenamePreviewList::RenamePreviewList(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kRowHeight + kRowGap);
}

void RenamePreviewList::setRows(QList<PreviewRow> rows)
{
    m_rows = std::move(rows);
    // The scroll bar bounds its value to the new range, so a shorter list cannot stay scrolled
    // past its end.
    updateScrollRange();
    viewport()->update();
}

void RenamePreviewList::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void RenamePreviewList::updateScrollRange()
{
    // The sum is 64-bit so that a huge list cannot overflow before the clamp. Ten rows give 10 *
    // 26 + 16 = 276, so a viewport 200 high scrolls from 0 to 76; an empty list gives 0.
    const qint64 content = qint64(m_rows.size()) * (kRowHeight + kRowGap) + 2 * kInset;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(content - viewport()->height(), 0, INT_MAX)));
}

void RenamePreviewList::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = verticalScrollBar()->value();
    const int pitch = kRowHeight + kRowGap;
    // At top 60 this is (60 - 8) / 26 = 2, and row 2 lands at y = 8 + 52 - 60 = 0. The division
    // rounds down, so a partly hidden row is still drawn.
    const qsizetype first = std::max(0, (top - kInset) / pitch);
    const int width = viewport()->width() - 2 * kInset;
    const QFont before = ORYNType::systemFont(10);
    const QFont after = ORYNType::systemFont(10, ORYNFontWeight::medium);
    // Takes off 12 px of padding at both ends, 8 px on either side of the arrow and the 9 px
    // arrow, then halves the rest: a width of 284 gives two columns of 117.
    const int column = (width - 24 - 8 * 2 - 9) / 2;
    for (qsizetype i = first; i < m_rows.size(); ++i) {
        const int y = kInset + int(i) * pitch - top;
        if (y > viewport()->height())
            break;
        const PreviewRow& row = m_rows[i];
        const QRect box(kInset, y, width, kRowHeight);
        QPainterPath shape;
        shape.addRoundedRect(box, 4, 4);
        painter.fillPath(shape, ZODColor::bgPanel());
        const QRect left(box.x() + 12, y, column, kRowHeight);
        painter.setFont(before);
        painter.setPen(ZODColor::textSecondary());
        painter.drawText(
            left, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(ShownText::escaped(row.before), Qt::ElideRight, left.width()));
        OrynSymbols::paint(painter, QRectF(left.right() + 8, y + (kRowHeight - 9) / 2.0, 9, 9),
                           QStringLiteral("arrow.right"), 9, ZODColor::textSecondary());
        const QRect right(left.right() + 8 + 9 + 8, y, column, kRowHeight);
        painter.setFont(after);
        painter.setPen(row.state == PreviewRowState::refused       ? ZODColor::red()
                           : row.state == PreviewRowState::renamed ? ZODColor::accent()
                                                                   : ZODColor::textPrimary());
        painter.drawText(
            right, Qt::AlignLeft | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(ShownText::escaped(row.after), Qt::ElideRight, right.width()));
    }
}

} // namespace oryn
