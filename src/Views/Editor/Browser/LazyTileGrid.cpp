/*
 * Lays out equal cells in a scroll area and creates a cell's widget when its row first comes into
 * view. setItems() stores the geometry, keys and callbacks, then sizes the content, builds the
 * visible cells and refreshes what is built; resizing and scrolling lead to the same building
 * step. A widget stays in m_built after it scrolls away, until its key leaves or clearBuilt()
 * runs. Keys must be unique, because m_built holds one widget for each.
 */
#include "Views/Editor/Browser/LazyTileGrid.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace oryn {

LazyTileGrid::LazyTileGrid(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The design shows no scroll indicators; the wheel and the keyboard still scroll.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // relayout() sizes the content itself, since the full height must be known before most cells
    // have a widget.
    setWidgetResizable(false);
    m_content->setAutoFillBackground(false);
    setWidget(m_content);
    viewport()->setAutoFillBackground(false);
}

// With a viewport of 300, three columns, margins of 8 and spacing of 4, the inner width is 276 and
// a column gets 92. Any remainder of the division stays unused at the right.
int LazyTileGrid::columnWidth() const
{
    const int cols = std::max(1, m_geometry.columns);
    const int inner =
        viewport()->width() - m_geometry.margins.left() - m_geometry.margins.right() - (cols - 1) * m_geometry.columnSpacing;
    return std::max(10, inner / cols);
}

QRect LazyTileGrid::cellRect(int index) const
{
    const int cols = std::max(1, m_geometry.columns);
    const int cw = columnWidth();
    const int ch = m_geometry.cellHeight(cw);
    const int row = index / cols, col = index % cols;
    return {m_geometry.margins.left() + col * (cw + m_geometry.columnSpacing),
            m_geometry.margins.top() + row * (ch + m_geometry.rowSpacing), cw, ch};
}

void LazyTileGrid::setItems(const Geometry& geometry, const QStringList& keys, Create create, Update update)
{
    m_geometry = geometry;
    m_create = std::move(create);
    m_update = std::move(update);
    m_keys = keys;
    // Drop the widgets of keys that left; the rest are refreshed when laid out.
    const QSet<QString> keep(keys.cbegin(), keys.cend());
    for (auto it = m_built.begin(); it != m_built.end();) {
        if (!keep.contains(it.key()) || !it.value()) {
            // Hidden now and deleted later, since the call may come from an event of this very
            // widget.
            if (it.value()) {
                it.value()->hide();
                it.value()->deleteLater();
            }
            it = m_built.erase(it);
        } else {
            ++it;
        }
    }
    relayout();
    refreshBuilt();
}

void LazyTileGrid::clearBuilt()
{
    for (const QPointer<QWidget>& w : std::as_const(m_built))
        if (w) {
            w->hide();
            w->deleteLater();
        }
    m_built.clear();
}

void LazyTileGrid::refreshBuilt()
{
    for (int i = 0; i < m_keys.size(); ++i)
        if (QWidget* w = m_built.value(m_keys[i]))
            m_update(w, i);
}

void LazyTileGrid::relayout()
{
    const int cols = std::max(1, m_geometry.columns);
    // Rounds up, so seven keys in three columns take three rows.
    const int rows = (int(m_keys.size()) + cols - 1) / cols;
    const int ch = m_geometry.cellHeight(columnWidth());
    const int height =
        rows == 0 ? 0 : m_geometry.margins.top() + m_geometry.margins.bottom() + rows * ch + (rows - 1) * m_geometry.rowSpacing;
    m_content->resize(viewport()->width(), std::max(height, viewport()->height()));
    for (int i = 0; i < m_keys.size(); ++i)
        if (QWidget* w = m_built.value(m_keys[i]))
            w->setGeometry(cellRect(i));
    buildVisible();
}

void LazyTileGrid::buildVisible()
{
    if (m_keys.isEmpty() || !m_create)
        return;
    const int top = verticalScrollBar()->value();
    const QRect visible(0, top, viewport()->width(), viewport()->height());
    const int cols = std::max(1, m_geometry.columns);
    const int ch = m_geometry.cellHeight(columnWidth());
    const int stride = std::max(1, ch + m_geometry.rowSpacing);
    // With cells 40 high, spacing 4 and a top margin of 8, the stride is 44. Scrolled to 100 in a
    // viewport of 200, rows 2 to 6 are visited.
    const int firstRow = std::max(0, (visible.top() - m_geometry.margins.top()) / stride);
    const int lastRow = std::max(0, (visible.bottom() - m_geometry.margins.top()) / stride);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int col = 0; col < cols; ++col) {
            const int i = row * cols + col;
            // Indexes rise row by row, so the first one past the end finishes the whole job.
            if (i >= m_keys.size())
                return;
            if (m_built.value(m_keys[i]))
                continue;
            QWidget* w = m_create(i, m_content);
            w->setGeometry(cellRect(i));
            // A child added to a parent that is already visible stays hidden until shown.
            w->show();
            m_built.insert(m_keys[i], w);
        }
    }
}

void LazyTileGrid::revealCell(int index)
{
    const QRect r = cellRect(index);
    // The vertical margin is half a cell plus the row spacing, so the whole cell comes into view,
    // not just its centre.
    ensureVisible(r.center().x(), r.center().y(), 0, r.height() / 2 + m_geometry.rowSpacing);
    buildVisible();
}

void LazyTileGrid::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

void LazyTileGrid::scrollContentsBy(int dx, int dy)
{
    // The base class moves the content first; then the newly exposed rows are built.
    QScrollArea::scrollContentsBy(dx, dy);
    buildVisible();
}

} // namespace oryn
