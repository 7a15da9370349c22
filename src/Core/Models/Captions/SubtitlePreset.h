#pragma once

#include "Core/Models/Captions/SubtitleStyle.h"

#include <QString>

namespace oryn {

/// A named subtitle style: a built-in preset or one the user saved.
struct SubtitlePreset {
    QString id;
    QString name;
    SubtitleStyle style;

    bool operator==(const SubtitlePreset&) const = default;
};

/// {"id", "name", "style"}, all required.
Json toJson(const SubtitlePreset& preset);
JsonStatus fromJson(const Json& j, SubtitlePreset& out);

} // namespace oryn
