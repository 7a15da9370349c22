/*
 * Converts between a map of numbers keyed by an enumeration and a flat JSON array of name, number,
 * name, number. Reading checks the whole array into a local map first, so a failed read leaves the
 * caller's map as it was.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QMap>

#include <cmath>

/// Maps keyed by an enumeration, written as arrays that alternate the key's raw
/// value and the number.
namespace oryn::EnumKeyedLevels {

template <StringEnum E>
Json write(const QMap<E, double>& levels)
{
    Json array = Json::array();
    // QMap iterates in key order, so equal maps give the same array: textDensity 0.2 inserted
    // before cutFrequency 0.5 still writes ["cutFrequency", 0.5, "textDensity", 0.2].
    for (auto it = levels.cbegin(); it != levels.cend(); ++it) {
        array.push_back(toJson(rawValue(it.key())));
        array.push_back(toJson(it.value()));
    }
    return array;
}

template <StringEnum E>
JsonStatus read(const Json& j, QMap<E, double>& out)
{
    if (!j.is_array())
        return std::unexpected(jsonTypeMismatch("array", j));
    // An even length guarantees that j[i + 1] exists in the loop; an empty array passes and yields
    // an empty map.
    if (j.size() % 2 != 0)
        return std::unexpected(jsonError(QStringLiteral("a key without its number")));
    QMap<E, double> levels;
    for (size_t i = 0; i < j.size(); i += 2) {
        // Errors carry the position in the flat array, not the pair's number: in the third pair, a
        // bad name is reported at 4 and its number at 5.
        const auto index = static_cast<qsizetype>(i);
        QString name;
        if (auto status = fromJson(j[i], name); !status)
            return std::unexpected(status.error().within(index));
        const auto key = enumFromRaw<E>(QStringView(name));
        if (!key)
            return std::unexpected(jsonError(QStringLiteral("unknown key \"%1\"").arg(name)).within(index));
        double value = 0;
        if (auto status = fromJson(j[i + 1], value); !status)
            return std::unexpected(status.error().within(index + 1));
        if (!std::isfinite(value))
            return std::unexpected(jsonError(QStringLiteral("not a finite number")).within(index + 1));
        levels.insert(*key, value);
    }
    out = std::move(levels);
    return {};
}

} // namespace oryn::EnumKeyedLevels
