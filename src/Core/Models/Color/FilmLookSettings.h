#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace oryn {

/// A film look: grain, halation, vignette, tone and the stock it imitates. The
/// film grain panel edits it; its JSON object (keys the field names) is the
/// parameter map of the clip's "film_grain" effect, which `FilmLookNode` draws.
/// The value stores whatever numbers it is given; the panel's controls keep
/// them in their ranges.
struct FilmLookSettings {
    enum class FilmBase { none, kodak5207, fuji500d, kodak250d, ektachrome, blackAndWhite };

    bool enabled = false;
    double grainAmount = 0.15;
    double grainSize = 1.5;
    bool grainColorEnabled = false;
    double halationAmount = 0.0;
    double halationRadius = 60.0;
    QString halationColor = QStringLiteral("red");
    double vignetteAmount = 0.0;
    double vignetteRadius = 0.7;
    double vignetteSoftness = 0.5;
    double bleachBypassAmount = 0.0;
    double contrastBoost = 0.0;
    double saturationShift = 0.0;
    FilmBase filmBase = FilmBase::none;

    bool operator==(const FilmLookSettings&) const = default;

    static constexpr auto fields()
    {
        using S = FilmLookSettings;
        return std::tuple{field("enabled", &S::enabled),
                          field("grainAmount", &S::grainAmount),
                          field("grainSize", &S::grainSize),
                          field("grainColorEnabled", &S::grainColorEnabled),
                          field("halationAmount", &S::halationAmount),
                          field("halationRadius", &S::halationRadius),
                          field("halationColor", &S::halationColor),
                          field("vignetteAmount", &S::vignetteAmount),
                          field("vignetteRadius", &S::vignetteRadius),
                          field("vignetteSoftness", &S::vignetteSoftness),
                          field("bleachBypassAmount", &S::bleachBypassAmount),
                          field("contrastBoost", &S::contrastBoost),
                          field("saturationShift", &S::saturationShift),
                          field("filmBase", &S::filmBase)};
    }

    /// The fourteen keys in field order, the stock by its raw value; none when a
    /// number is not finite.
    std::optional<QByteArray> toJson() const;
    /// Strict: every key present with a value of its kind, else none.
    static std::optional<FilmLookSettings> fromJson(QByteArrayView text);

    /// Writes `stock`'s grain and tone values, one field at a time in the stock's
    /// order; `none` writes nothing. Never touches `enabled`, the vignette, the
    /// bleach bypass, colour grain or the halation radius and colour.
    void applyPreset(FilmBase stock);
};

template <>
struct EnumTraits<FilmLookSettings::FilmBase> {
    using M = FilmLookSettings::FilmBase;
    static constexpr std::array<EnumCase<M>, 6> cases{{
        {M::none, "None"},
        {M::kodak5207, "Kodak 5207"},
        {M::fuji500d, "Fuji 500D"},
        {M::kodak250d, "Kodak 250D"},
        {M::ektachrome, "Ektachrome"},
        {M::blackAndWhite, "B&W"},
    }};
};

} // namespace oryn
