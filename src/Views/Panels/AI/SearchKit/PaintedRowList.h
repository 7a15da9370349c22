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

    PaintedRowList(int rowHeight, RowPainter paint, QWidget* parent = nullptr);
    ~PaintedRowList() override;

    /// Says the list has `count` rows now (every visible row is painted again).
    void setRowCount(int count);
    int rowCount() const;
    void setRowHeight(int height);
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
    RowClick m_click;
    RowClick m_doubleClick;
};

} // namespace oryn
