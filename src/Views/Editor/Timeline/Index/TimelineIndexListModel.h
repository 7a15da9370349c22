#pragma once

#include "Core/Store/TimelineIndex/TimelineIndexRow.h"

#include <QAbstractListModel>
#include <QList>

namespace oryn {

/// The rows of one index tab for a list view: each tab has its own, so a view asks
/// only for the rows it shows. setRows() replaces the rows (a reset when their
/// number or kinds change, otherwise a change of the rows that differ).
class TimelineIndexListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void setRows(QList<TimelineIndexRow> rows);
    const QList<TimelineIndexRow>& rows() const { return m_rows; }
    const TimelineIndexRow* row(int index) const;

private:
    QList<TimelineIndexRow> m_rows;
};

} // namespace oryn
