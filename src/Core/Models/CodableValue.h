#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <concepts>
#include <variant>

namespace oryn {

/// A JSON-like value: the type of every open parameter map (effect and transition
/// parameters, keyframe values). It is written bare, without a tag, so the JSON
/// text alone decides the case when it is read back: a whole number comes back
/// as an integer even if it was written from a double.
struct CodableValue {
    using Array = QList<CodableValue>;
    using Object = QMap<QString, CodableValue>;
    using Null = std::monostate;

    /// The cases in declaration order; the index is what hashing feeds.
    enum class Kind { string, double_, int_, bool_, array, object, null };

    /// Alternatives in the order of `Kind`.
    using Storage = std::variant<QString, double, qint64, bool, Array, Object, Null>;

    Storage value{Null{}};

    CodableValue() = default;
    CodableValue(std::nullptr_t) { }
    CodableValue(QString string)
        : value(std::move(string))
    {
    }
    // A string literal would otherwise convert to bool.
    CodableValue(const char*) = delete;
    CodableValue(double number)
        : value(number)
    {
    }
    template <std::signed_integral I>
    CodableValue(I number)
        : value(static_cast<qint64>(number))
    {
    }
    CodableValue(bool flag)
        : value(flag)
    {
    }
    CodableValue(Array array)
        : value(std::move(array))
    {
    }
    CodableValue(Object object)
        : value(std::move(object))
    {
    }

    Kind kind() const { return static_cast<Kind>(value.index()); }
    bool isNull() const { return kind() == Kind::null; }

    /// The payload when the value holds that case, else null.
    const QString* asString() const { return std::get_if<QString>(&value); }
    const double* asDouble() const { return std::get_if<double>(&value); }
    const qint64* asInt() const { return std::get_if<qint64>(&value); }
    const bool* asBool() const { return std::get_if<bool>(&value); }
    const Array* asArray() const { return std::get_if<Array>(&value); }
    const Object* asObject() const { return std::get_if<Object>(&value); }

    /// Same case and equal payloads: int 1 differs from double 1.0; doubles compare
    /// numerically (0.0 equals -0.0, NaN equals nothing).
    bool operator==(const CodableValue&) const = default;
};

size_t qHash(const CodableValue& value, size_t seed = 0);

Json toJson(const CodableValue& value);
/// Never fails on a well-formed JSON tree.
JsonStatus fromJson(const Json& j, CodableValue& out);

} // namespace oryn
