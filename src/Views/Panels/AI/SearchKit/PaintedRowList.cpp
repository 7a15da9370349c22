/*
 * Turns a QListView into a list that knows only a row count: the model holds the number, the
 * delegate asks the owner's callbacks to size and paint each row, and mouse events go back out as
 * row numbers. Row content stays with the owner, who must repaint through setRowCount() when it
 * changes.
 */
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractListModel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace oryn {

class PaintedRowList::Model : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int count = 0;
    // The count changes between begin and end so the view drops its old layout and asks for rows
    // again.
    void reset(int rows)
    {
        beginResetModel();
        count = rows;
        endResetModel();
    }
    // A valid parent means a child row, and a flat list has none.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : count; }
    QVariant data(const QModelIndex&, int) const override { return {}; }
};

class PaintedRowList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(PaintedRowList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Row painters leave their own pen, brush and font behind, so the state is restored before
        // the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::TextAntialiasing);
        m_list->painter()(*painter, option.rect, index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {option.rect.width(), m_list->heightOf(index.row())};
    }

private:
    PaintedRowList* m_list;
};

PaintedRowList::PaintedRowList(int rowHeight, RowPainter paint, QWidget* parent)
    : QListView(parent)
    , m_model(new Model(this))
    , m_paint(std::move(paint))
    , m_rowHeight(rowHeight)
{
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    // The view may measure one row and use that size for the rest, until setRowHeights() supplies
    // varying heights.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(false);
    PanelKit::styleLookFor<QListView>(
        this, {.normal = {.fill = PanelKit::SheetColour::transparent(), .edge = PanelKit::SheetEdge::nothing()}});
    viewport()->setAutoFillBackground(false);
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_doubleClick && index.isValid())
            m_doubleClick(index.row(), {});
    });
}

PaintedRowList::~PaintedRowList() = default;

void PaintedRowList::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    // The point is in viewport coordinates. With 58 px rows and no scrolling, a release at y 130
    // hits row 2, which starts at 116, and reports y 14.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    if (m_click && index.isValid() && event->button() == Qt::LeftButton)
        m_click(index.row(), at - visualRect(index).topLeft());
}

void PaintedRowList::setRowCount(int count)
{
    // An equal count skips the reset, so the scroll position stays and the rows are just painted
    // again.
    if (count == m_model->count) {
        viewport()->update();
        return;
    }
    m_model->reset(count);
}

int PaintedRowList::rowCount() const
{
    return m_model->count;
}

void PaintedRowList::setRowHeight(int height)
{
    m_rowHeight = height;
    doItemsLayout();
}

void PaintedRowList::setRowHeights(RowHeight height)
{
    m_heights = std::move(height);
    // Passing an empty function goes back to the single row height.
    setUniformItemSizes(!m_heights);
    doItemsLayout();
}

QRect PaintedRowList::rowRect(int index) const
{
    return visualRect(m_model->index(index));
}

} // namespace oryn
