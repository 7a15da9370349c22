#pragma once

#include "Platform/Foundation/Json.h"

#include <QDateTime>

namespace oryn {

/// A point in time stored as ISO-8601 text in UTC to the whole second
/// ("2026-12-16T21:27:21Z"), as the hub's record stores keep their dates. An unset
/// time (an invalid QDateTime) is written as "" and reads back unset. Reading is
/// otherwise strict: any other text, or a value that is not text, fails.
struct IsoTimestamp {
    QDateTime value;

    bool operator==(const IsoTimestamp& other) const { return value == other.value; }
};

Json toJson(const IsoTimestamp& timestamp);
JsonStatus fromJson(const Json& j, IsoTimestamp& out);
size_t qHash(const IsoTimestamp& timestamp, size_t seed = 0);

} // namespace oryn
