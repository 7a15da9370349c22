/*
 * Keeps one flat list of rows and, when setRows() swaps in a new list, chooses between a full
 * reset and a narrower change signal. Both data() and the row delegate reach the rows through
 * row(), whose pointer lasts only until the next setRows().
 */
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"

namespace oryn {

int TimelineIndexListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TimelineIndexListModel::data(const QModelIndex& index, int role) const
{
    const TimelineIndexRow* r = row(index.row());
    if (!r)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return r->title;
    if (role == Qt::ToolTipRole && r->kind == TimelineIndexRow::Kind::caption)
        return QString(QStringLiteral("Jump to ") + r->title);
    return {};
}

const TimelineIndexRow* TimelineIndexListModel::row(int index) const
{
    // An invalid QModelIndex has row -1, so it yields null here and data() answers with an empty
    // QVariant.
    return index >= 0 && index < m_rows.size() ? &m_rows[index] : nullptr;
}

void TimelineIndexListModel::setRows(QList<TimelineIndexRow> rows)
{
    const bool sameShape = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                      [](const TimelineIndexRow& a, const TimelineIndexRow& b) { return a.kind == b.kind; });
    if (!sameShape) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    // Same rows in the same places: tell the view only which of them changed.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!(rows[i] == m_rows[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    // The comparison above needs the old rows, so the move waits until here; the signal follows it
    // because views read the new data on receiving it. If rows 2 and 5 differ, the signal spans 2
    // to 5, including the unchanged 3 and 4.
    m_rows = std::move(rows);
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
}

} // namespace oryn
