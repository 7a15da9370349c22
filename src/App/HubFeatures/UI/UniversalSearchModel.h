#pragma once

#include "App/HubFeatures/UniversalSearchHit.h"

#include <QAbstractListModel>
#include <QList>

namespace oryn {

/// The search sheet's current results as a list model, with the selected row, so
/// the view draws only the rows it shows.
class UniversalSearchModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setHits(QList<UniversalSearchHit> hits);
    const QList<UniversalSearchHit>& hits() const { return m_hits; }
    int selected() const { return m_selected; }
    void setSelected(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<UniversalSearchHit> m_hits;
    int m_selected = 0;
};

} // namespace oryn
