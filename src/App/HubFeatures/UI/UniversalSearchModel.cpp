/*
 * Holds the search results and one highlighted row for a list view, swapping the results as a
 * whole but repainting single rows when the highlight moves.
 */
#include "App/HubFeatures/UI/UniversalSearchModel.h"

namespace oryn {

void UniversalSearchModel::setHits(QList<UniversalSearchHit> hits)
{
    beginResetModel();
    m_hits = std::move(hits);
    m_selected = 0;
    endResetModel();
}

void UniversalSearchModel::setSelected(int row)
{
    if (row == m_selected)
        return;
    // Moving from row 0 to row 3 repaints those two rows alone. A row outside the list is stored,
    // but nothing is emitted for it.
    const int before = m_selected;
    m_selected = row;
    if (before >= 0 && before < m_hits.size())
        Q_EMIT dataChanged(index(before), index(before));
    if (row >= 0 && row < m_hits.size())
        Q_EMIT dataChanged(index(row), index(row));
}

int UniversalSearchModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_hits.size());
}

QVariant UniversalSearchModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_hits.size())
        return {};
    const UniversalSearchHit& hit = m_hits.at(index.row());
    switch (role) {
    case Qt::DisplayRole: return hit.title;
    case Qt::ToolTipRole: return hit.subtitle;
    default: return {};
    }
}

} // namespace oryn
