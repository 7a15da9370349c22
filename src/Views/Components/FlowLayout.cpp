/*
 * Wraps items into lines with a single pass, arrange(), that serves both measuring and placing.
 * heightForWidth() runs it without moving anything and setGeometry() runs it again to place the
 * items, so the height asked for matches the lines drawn at that width.
 */
#include "Views/Components/FlowLayout.h"

#include <QWidget>

#include <algorithm>
#include <climits>

namespace oryn {

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items; takeAt(0) returns null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

// Takes the widest and the tallest hint separately: items of 80 × 20 and 50 × 30 give 80 × 30 plus
// margins.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->sizeHint());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// A positive width smaller than the margins becomes 1, not 0, because arrange() reads 0 as
// unlimited and would measure a single line.
int FlowLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // No width is no limit, as in arrange().
    const int inner = width > 0 ? std::max(1, width - margins.left() - margins.right()) : 0;
    return arrange(QRect(0, 0, inner, 0), false) + margins.top() + margins.bottom();
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    const int right = rect.width() > 0 ? rect.x() + rect.width() : INT_MAX;
    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        // The second test keeps an item wider than the line from wrapping at the line's start,
        // which would leave an empty line above it. With width 100, spacing 6 and hints 60 and 40,
        // the second item would span 66 to 106, so it wraps.
        if (x + hint.width() > right && x > rect.x()) {
            x = rect.x();
            y += lineHeight + m_spacing;
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), hint));
        lineHeight = std::max(lineHeight, hint.height());
        x += hint.width() + m_spacing;
    }
    return y + lineHeight - rect.y();
}

} // namespace oryn
