#pragma once

#include "Core/Models/Color/ClipColorGradePreset.h"
#include "Core/Models/Color/GradeParams.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>

namespace oryn {

/// A saved colour grade, kept for the user across projects.
///
/// JSON: {"id", "name", "grade", "createdAt"}, with `createdAt` a number of
/// seconds since 2001-01-01 00:00:00 UTC (with its fraction), and "look" for a
/// preset saved or imported in the grade preset library (its category, tags,
/// LUT, favourite mark and swatch as well). Dates keep millisecond precision.
struct ColorGradePreset {
    QString id;
    /// Any text, empty and repeated names included.
    QString name;
    GradeParams grade;
    QDateTime createdAt;
    /// The library's whole record, for presets that came from the library.
    std::optional<ClipColorGradePreset> look;

    bool operator==(const ColorGradePreset&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ColorGradePreset::id), field("name", &ColorGradePreset::name),
                          field("grade", &ColorGradePreset::grade),
                          fieldAs<ReferenceDateSeconds>("createdAt", &ColorGradePreset::createdAt),
                          field("look", &ColorGradePreset::look)};
    }
};

size_t qHash(const ColorGradePreset& preset, size_t seed = 0);

Json toJson(const ColorGradePreset& preset);
/// The four keys but "look" are required; other keys are ignored.
JsonStatus fromJson(const Json& j, ColorGradePreset& out);

} // namespace oryn
