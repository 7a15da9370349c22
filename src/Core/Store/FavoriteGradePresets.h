#pragma once

#include "Core/Store/FavoriteNames.h"

namespace oryn {

/// The built-in grade looks marked as favourites, by name.
using FavoriteGradePresets = FavoriteNames;

} // namespace oryn
