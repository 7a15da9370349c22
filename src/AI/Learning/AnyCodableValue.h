#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <variant>

namespace oryn {

/// An open JSON value without a null case, as the learning corpus's trends
/// documents hold them. Written bare; read by trying bool, integer, double,
/// string, array and object in that order, so a null anywhere fails the read
/// with "Unsupported JSON value".
struct AnyCodableValue {
    using Array = QList<AnyCodableValue>;
    using Object = QMap<QString, AnyCodableValue>;
    std::variant<QString, double, qint64, bool, Array, Object> value;

    /// Same case and equal payloads: int 1 differs from double 1.0.
    bool operator==(const AnyCodableValue&) const = default;
};

size_t qHash(const AnyCodableValue& value, size_t seed = 0);

Json toJson(const AnyCodableValue& value);
JsonStatus fromJson(const Json& j, AnyCodableValue& out);

} // namespace oryn
