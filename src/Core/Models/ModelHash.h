#pragma once

// Hashing shared by the document values. Every value hashes the fields its
// equality compares, in the same order, so equal values hash equal:
//  - a double equal to zero is fed as +0.0 (0.0 == -0.0);
//  - an optional feeds a presence flag, then its value;
//  - a list feeds its length, then each element; a map its size, then each key and value;
//  - an enumeration stored by raw string feeds that string.
// Records provide `size_t qHash(const T&, size_t seed = 0)` beside the type and
// build it with `hashFields(seed, field1, field2, ...)`.

#include "Platform/Foundation/EnumTraits.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

namespace detail {

constexpr size_t hashCombine(size_t seed, size_t value) noexcept
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace detail

inline size_t hashValue(double value, size_t seed = 0) noexcept
{
    return ::qHash(value == 0.0 ? 0.0 : value, seed);
}

inline size_t hashValue(float value, size_t seed = 0) noexcept
{
    return ::qHash(value == 0.0f ? 0.0f : value, seed);
}

inline size_t hashValue(bool value, size_t seed = 0) noexcept
{
    return ::qHash(value, seed);
}
inline size_t hashValue(qint64 value, size_t seed = 0) noexcept
{
    return ::qHash(value, seed);
}
inline size_t hashValue(const QString& value, size_t seed = 0) noexcept
{
    return ::qHash(value, seed);
}

template <StringEnum E>
size_t hashValue(E value, size_t seed = 0) noexcept
{
    const auto raw = rawValueView(value);
    return ::qHash(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())), seed);
}

/// Enumerations stored by raw string hash that string, so they can key a QHash or QSet.
template <StringEnum E>
size_t qHash(E value, size_t seed = 0) noexcept
{
    return hashValue(value, seed);
}

/// Records: their own qHash, found by argument-dependent lookup.
template <class T>
requires requires(const T& t)
{
    qHash(t, size_t{});
} &&(!StringEnum<T>)size_t hashValue(const T& value, size_t seed = 0)
{
    return qHash(value, seed);
}

template <class T>
size_t hashValue(const std::optional<T>& value, size_t seed = 0);
template <class T>
size_t hashValue(const QList<T>& values, size_t seed = 0);
template <class T>
size_t hashValue(const QMap<QString, T>& values, size_t seed = 0);

template <class... T>
size_t hashFields(size_t seed, const T&... fields)
{
    ((seed = detail::hashCombine(seed, hashValue(fields, 0))), ...);
    return seed;
}

template <class T>
size_t hashValue(const std::optional<T>& value, size_t seed)
{
    return value ? hashFields(seed, true, *value) : hashFields(seed, false);
}

template <class T>
size_t hashValue(const QList<T>& values, size_t seed)
{
    seed = hashFields(seed, static_cast<qint64>(values.size()));
    for (const auto& value : values)
        seed = hashFields(seed, value);
    return seed;
}

template <class T>
size_t hashValue(const QMap<QString, T>& values, size_t seed)
{
    seed = hashFields(seed, static_cast<qint64>(values.size()));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        seed = hashFields(seed, it.key(), it.value());
    return seed;
}

} // namespace oryn
