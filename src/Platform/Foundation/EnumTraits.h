#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>

namespace oryn {

/// One case of an enumeration and the raw string it is stored as.
template <class E>
struct EnumCase {
    E value;
    std::string_view raw;
};

/// Specialise for every enumeration stored by its raw string, listing the cases in
/// declaration order:
///
///     template <> struct EnumTraits<KeyframeInterpolation> {
///         static constexpr std::array<EnumCase<KeyframeInterpolation>, 3> cases{{
///             {KeyframeInterpolation::linear, "linear"}, ...}};
///     };
///
/// The codec then reads and writes the enum by exact, case-sensitive raw string.
template <class E>
struct EnumTraits;

template <class E>
concept StringEnum = requires
{
    EnumTraits<E>::cases;
};

/// The raw string of a case.
template <StringEnum E>
QString rawValue(E value)
{
    for (const auto& c : EnumTraits<E>::cases)
        if (c.value == value)
            return QString::fromUtf8(c.raw.data(), static_cast<qsizetype>(c.raw.size()));
    return {};
}

template <StringEnum E>
std::string_view rawValueView(E value)
{
    for (const auto& c : EnumTraits<E>::cases)
        if (c.value == value)
            return c.raw;
    return {};
}

/// The case whose raw string is exactly `raw`, or none.
template <StringEnum E>
std::optional<E> enumFromRaw(std::string_view raw)
{
    for (const auto& c : EnumTraits<E>::cases)
        if (c.raw == raw)
            return c.value;
    return std::nullopt;
}

template <StringEnum E>
std::optional<E> enumFromRaw(QStringView raw)
{
    const QByteArray utf8 = raw.toUtf8();
    return enumFromRaw<E>(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

/// Every case, in declaration order.
template <StringEnum E>
QList<E> allCases()
{
    QList<E> result;
    result.reserve(static_cast<qsizetype>(EnumTraits<E>::cases.size()));
    for (const auto& c : EnumTraits<E>::cases)
        result.append(c.value);
    return result;
}

} // namespace oryn
