#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// What both layout stores do with their lists of built-in and own records by id
/// (the own records are kept in a PersistedList).
namespace LayoutListCodec {

template <class R>
const R* findById(const QList<R>& list, const QString& id)
{
    for (const R& record : list)
        if (record.id == id)
            return &record;
    return nullptr;
}

/// The built-in records, then the stored ones whose ids are new, in stored order.
template <class R>
QList<R> merged(QList<R> builtIns, const QList<R>& stored)
{
    for (const R& record : stored)
        if (!findById(builtIns, record.id))
            builtIns.append(record);
    return builtIns;
}

} // namespace LayoutListCodec
} // namespace oryn
