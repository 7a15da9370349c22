#pragma once

#include "Core/Models/Effects/TextureCategory.h"

#include <QString>

namespace oryn {

/// One texture of the texture overlay catalogue; `icon` is a two-letter badge.
struct TexturePreset {
    QString id;
    QString name;
    TextureCategory category = TextureCategory::film;
    QString icon;
    QString description;

    bool operator==(const TexturePreset&) const = default;
};

} // namespace oryn
