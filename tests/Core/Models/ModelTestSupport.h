#pragma once

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace oryn::test {

/// Reads a T from JSON text (the text must itself be well-formed).
template <class T>
JsonResult<T> decodeText(const char* text)
{
    return decodeValue<T>(QByteArrayView(text));
}

/// Writes a value with the project file's style and reads it back.
template <class T>
JsonResult<T> roundTrip(const T& value)
{
    auto bytes = encodeValue(value, JsonStyle::prettySorted());
    if (!bytes)
        return std::unexpected(bytes.error());
    return decodeValue<T>(*bytes);
}

/// The keys of the object a value writes, in written order.
template <class T>
QStringList writtenKeys(const T& value)
{
    QStringList keys;
    const Json j = toJson(value);
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

inline std::string errorText(const JsonError& error)
{
    return error.message().toStdString();
}

} // namespace oryn::test

namespace oryn {

template <class T>
inline constexpr bool isJsonContainer = false;
template <class T>
inline constexpr bool isJsonContainer<QList<T>> = true;
template <class T>
inline constexpr bool isJsonContainer<QMap<QString, T>> = true;

/// Prints model values in failure messages as their compact JSON. Lists and maps
/// are left to the test library, which prints each element: their writers accept
/// any element type, so asking whether one can be written says yes for a list of
/// values that have no writer, and a file compiled beside this one would fail.
template <class T>
requires(!isJsonContainer<T>) && requires(const T& t)
{
    toJson(t);
}
void PrintTo(const T& value, std::ostream* os)
{
    auto bytes = encodeJson(toJson(value), JsonStyle{false, true, false});
    *os << (bytes ? bytes->toStdString() : std::string("<unencodable: ") + test::errorText(bytes.error()) + ">");
}

} // namespace oryn
