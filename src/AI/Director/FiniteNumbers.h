#pragma once

#include "Platform/Foundation/Json.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn::FiniteNumbers {

/// Fails, naming `key`, when `value` is NaN or infinite: a record read from outside
/// never carries a number that arithmetic or a later encode would choke on.
JsonStatus check(const char* key, double value);
JsonStatus check(const char* key, const std::optional<double>& value);
/// Every value of the map, the failing one named as `key.name`.
JsonStatus check(const char* key, const QMap<QString, double>& values);

/// Fails when the array under `key` of a record read from outside holds more than
/// `limit` entries; anything else (no object, no such key, no array) passes and is
/// left to the record's reader.
JsonStatus checkCount(const Json& record, const char* key, qsizetype limit);

} // namespace oryn::FiniteNumbers
