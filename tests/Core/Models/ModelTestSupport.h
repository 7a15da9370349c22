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

/// Prints model values in failure messages as their compact JSON.
template <class T>
requires requires(const T& t)
{
    toJson(t);
}
void PrintTo(const T& value, std::ostream* os)
{
    auto bytes = encodeJson(toJson(value), JsonStyle{false, true, false});
    *os << (bytes ? bytes->toStdString() : std::string("<unencodable: ") + test::errorText(bytes.error()) + ">");
}

} // namespace oryn
