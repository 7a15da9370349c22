#pragma once

#include <QListView>

#include <functional>

class QAbstractListModel;

namespace oryn {

/// A vertically scrolling list of painted rows of one height: only the rows in view
/// are drawn, so a list of any length costs no widgets. The owner says how many
/// rows there are, paints each one and hears clicks with the point inside the row
/// (for the row's own buttons) and double clicks.
class PaintedRowList : public QListView {
    Q_OBJECT

public:
    using RowPainter = std::function<void(QPainter& painter, const QRect& row, int index)>;
    using RowClick = std::function<void(int index, const QPoint& inRow)>;
    using RowHeight = std::function<int(int index)>;

    PaintedRowList(int rowHeight, RowPainter paint, QWidget* parent = nullptr);
    ~PaintedRowList() override;

    /// Says the list has `count` rows now (every visible row is painted again).
    void setRowCount(int count);
    int rowCount() const;
    void setRowHeight(int height);
    /// Rows of different heights: `height(index)` says each one's.
    void setRowHeights(RowHeight height);
    int heightOf(int index) const { return m_heights ? m_heights(index) : m_rowHeight; }
    void onClick(RowClick click) { m_click = std::move(click); }
    void onDoubleClick(RowClick click) { m_doubleClick = std::move(click); }
    /// The rectangle of row `index` in the viewport's coordinates.
    QRect rowRect(int index) const;

    const RowPainter& painter() const { return m_paint; }
    int rowHeight() const { return m_rowHeight; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Model;
    class Delegate;
    Model* m_model;
    RowPainter m_paint;
    int m_rowHeight;
    RowHeight m_heights;
    RowClick m_click;
    RowClick m_doubleClick;
};

} // namespace oryn
