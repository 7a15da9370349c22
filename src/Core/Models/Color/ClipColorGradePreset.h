#pragma once

#include "Core/Models/Color/GradeParams.h"
#include "Platform/Foundation/Json.h"

#include <QColor>
#include <QList>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <expected>
#include <optional>

namespace oryn {

/// A colour-grade look of the grade preset library: a category, search tags, an
/// optional LUT (by file name, drawn from the built-in looks) with its mix, ten
/// adjustments (0 where the look does not adjust), the favourite mark, the date it
/// entered the library and its swatch colour ("#rrggbb").
struct ClipColorGradePreset {
    /// The category chips, in order; the raw value is the label and the stored form.
    enum class GradeCategory { myPresets, cinematic, social, vintage, documentary, music, corporate, bw };
    static constexpr std::array<GradeCategory, 8> kAllCategories{
        GradeCategory::myPresets,   GradeCategory::cinematic, GradeCategory::social,    GradeCategory::vintage,
        GradeCategory::documentary, GradeCategory::music,     GradeCategory::corporate, GradeCategory::bw};

    QString id;
    QString name;
    GradeCategory category = GradeCategory::myPresets;
    QStringList tags;
    std::optional<QString> lutName;
    double lutStrength = 1.0;
    double exposure = 0;
    double contrast = 0;
    double highlights = 0;
    double shadows = 0;
    double whites = 0;
    double blacks = 0;
    double saturation = 0;
    double vibrance = 0;
    double temperature = 0;
    double tint = 0;
    bool isFavorite = false;
    QDateTime createdDate;
    QString thumbnailColor = QStringLiteral("#8e8e93");

    bool operator==(const ClipColorGradePreset&) const = default;

    /// "My Presets", "Cinematic", "Social", "Vintage", "Documentary", "Music Video",
    /// "Corporate", "Black & White".
    static QString categoryName(GradeCategory category);
    /// Exactly one of the eight names (case and spaces count), else nothing.
    static std::optional<GradeCategory> categoryFromName(const QString& name);

    /// The fifteen built-in looks in catalogue order, each with a new id, dated
    /// now, with a swatch drawn from the seven catalogue colours.
    static QList<ClipColorGradePreset> builtIns();

    /// The swatch colour: white space trimmed, every "#" removed, the leading hex
    /// digits read (none gives black; of more than six only the last six count).
    QColor swatch() const;

    /// The look's adjustments on the grade's own scale (−100…100): exposure in EV
    /// × 50, the others × 100; whites, blacks and vibrance have no grade control
    /// and are kept only in the preset.
    GradeParams gradeParams() const;

    /// A `.oryncg` file is at most this large; a larger one is refused unread.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;
    /// The preset in a `.oryncg` file, or why it is not one ("This file is not a
    /// grade preset: <reason>.").
    static std::expected<ClipColorGradePreset, QString> readFile(const QString& path);
    /// The preset in one JSON object, strictly: every key but "lutName" present in its
    /// form, the category one of the eight names; the reason otherwise.
    static std::expected<ClipColorGradePreset, QString> read(const Json& json);
};

/// The keys as `.oryncg` files hold them ("lutName" left out without a LUT;
/// "createdDate" in seconds since 2001-01-01 UTC).
Json toJson(const ClipColorGradePreset& preset);
JsonStatus fromJson(const Json& j, ClipColorGradePreset& out);
size_t qHash(const ClipColorGradePreset& preset, size_t seed = 0);
size_t qHash(const std::optional<ClipColorGradePreset>& preset, size_t seed = 0);

} // namespace oryn
