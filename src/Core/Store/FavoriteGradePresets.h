#pragma once

#include "Platform/Foundation/Json.h"

#include <QStringList>

namespace oryn {

/// The built-in grade looks marked as favourites, by name (their ids are made
/// afresh for every library).
struct FavoriteGradePresets {
    QStringList names;

    bool operator==(const FavoriteGradePresets&) const = default;
};

/// A JSON array of the names.
Json toJson(const FavoriteGradePresets& favorites);
/// Every element must be a string.
JsonStatus fromJson(const Json& j, FavoriteGradePresets& out);

} // namespace oryn
