/*
 * Wraps items into rows, with one routine, arrange, both measuring and placing them, so
 * heightForWidth and setGeometry break rows at the same points. The layout owns the items in its
 * list: takeAt passes one to the caller, and the destructor deletes those left.
 */
#include "Views/Panels/Organization/ClipLabs/ClipLabsFlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace oryn {

ClipLabsFlowLayout::ClipLabsFlowLayout(QWidget* parent, int spacing)
    : QLayout(parent)
    , m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

ClipLabsFlowLayout::~ClipLabsFlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ClipLabsFlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* ClipLabsFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem* ClipLabsFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int ClipLabsFlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ClipLabsFlowLayout::minimumSize() const
{
    // The widest and the tallest item set the minimum, since rows can shrink to one item each.
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize ClipLabsFlowLayout::sizeHint() const
{
    return minimumSize();
}

void ClipLabsFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ClipLabsFlowLayout::arrange(const QRect& rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        // QRect::right() is x + width - 1, hence the + 1. In width 100 with gap 4, items 40, 40
        // and 30 wide start at 0, 44 and 88; 88 + 30 passes 100, so the third wraps. The first
        // item of a row never wraps and is clamped to the width instead.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(std::min(hint.width(), rect.width()), hint.height())));
        x += hint.width() + m_gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}

} // namespace oryn
