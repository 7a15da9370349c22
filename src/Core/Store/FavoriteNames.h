#pragma once

#include "Platform/Foundation/Json.h"

#include <QStringList>

namespace oryn {

/// Built-in entries marked as favourites, by name: their ids are made afresh for
/// every library, their names stay.
struct FavoriteNames {
    QStringList names;

    bool operator==(const FavoriteNames&) const = default;
};

/// A JSON array of the names.
Json toJson(const FavoriteNames& favorites);
/// Every element must be a string.
JsonStatus fromJson(const Json& j, FavoriteNames& out);

} // namespace oryn
