#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace oryn {

struct TimelineIndexRow;

/// Paints the rows of the index lists (one look per row kind) and reports clicks:
/// `onActivate(row)` for a click on a clickable row, or on its button for the rows
/// whose only control is a button (a caption's jump arrow, a version's "Restore").
class TimelineIndexRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Activate = std::function<void(const TimelineIndexRow& row)>;
    explicit TimelineIndexRowDelegate(Activate onActivate, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    static int rowHeight(const TimelineIndexRow& row);
    /// Where a row's button sits in `rect` (empty for rows without one).
    static QRect buttonRect(const TimelineIndexRow& row, const QRect& rect);

private:
    Activate m_onActivate;
};

} // namespace oryn
