#pragma once

#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// Field adapter (RecordField.h) for a date stored as ISO-8601 text in UTC with
/// milliseconds; either ISO form reads back, and it hashes by the millisecond. An
/// unset date is written as "" and reads back unset.
struct IsoDateMilliseconds {
    static QString write(const QDateTime& date);
    static JsonStatus read(const Json& j, QDateTime& out);
    static qint64 hashKey(const QDateTime& date) { return date.toMSecsSinceEpoch(); }
};

} // namespace oryn
