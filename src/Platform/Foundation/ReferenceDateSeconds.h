#pragma once

#include "Platform/Foundation/Json.h"

#include <QDateTime>

namespace oryn {

/// Field adapter (RecordField.h) for a date stored as seconds since 2001-01-01
/// UTC with a fraction; it reads back to the millisecond and hashes by it.
struct ReferenceDateSeconds {
    /// NaN for an invalid date, which the encoder refuses.
    static double write(const QDateTime& date);
    static JsonStatus read(const Json& j, QDateTime& out);
    static qint64 hashKey(const QDateTime& date) { return date.toMSecsSinceEpoch(); }
};

} // namespace oryn
