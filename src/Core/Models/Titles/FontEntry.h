#pragma once

#include "Core/Models/Titles/FontCategory.h"

#include <QString>

namespace oryn {

/// One installed font family as the font browser lists it.
struct FontEntry {
    QString name;
    QString displayName;
    FontCategory category = FontCategory::sans;
    bool isFavorite = false;
    bool isSerif = false;

    bool operator==(const FontEntry&) const = default;
};

} // namespace oryn
