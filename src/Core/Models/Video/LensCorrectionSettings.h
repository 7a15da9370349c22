#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/RecordField.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace oryn {

/// One lens correction: distortion, the red and blue channel shifts in pixels,
/// vignette removal, shear, scale to fit and the profile the values came from.
/// The lens correction panel edits it; its JSON object (keys the field names) is
/// the parameter map of the clip's "lens_correction" effect, which
/// `LensCorrectionNode` draws. The value neither clamps nor validates.
struct LensCorrectionSettings {
    enum class LensProfile { custom, gopro11, djiMavic3, iphone15, sonyA7, fujiXT5, canonR5 };

    bool enabled = false;
    double distortionAmount = 0; ///< positive barrel, negative pincushion
    double chromaticRedShift = 0;
    double chromaticBlueShift = 0;
    double vignetteRemove = 0;
    double horizontalShear = 0;
    double verticalShear = 0;
    bool scaleToFit = true;
    LensProfile lensProfile = LensProfile::custom;

    bool operator==(const LensCorrectionSettings&) const = default;

    static constexpr auto fields()
    {
        using S = LensCorrectionSettings;
        return std::tuple{field("enabled", &S::enabled),
                          field("distortionAmount", &S::distortionAmount),
                          field("chromaticRedShift", &S::chromaticRedShift),
                          field("chromaticBlueShift", &S::chromaticBlueShift),
                          field("vignetteRemove", &S::vignetteRemove),
                          field("horizontalShear", &S::horizontalShear),
                          field("verticalShear", &S::verticalShear),
                          field("scaleToFit", &S::scaleToFit),
                          field("lensProfile", &S::lensProfile)};
    }

    /// The nine keys, the profile by its raw value; none when a number is not finite.
    std::optional<QByteArray> toJson() const;
    /// Strict: all nine keys of their kinds and a known profile, else none.
    static std::optional<LensCorrectionSettings> fromJson(QByteArrayView text);

    /// Where the correction moves a point of the picture, as the panel's grid
    /// draws it: (x, y) from −0.5 to 0.5 of the width and height go to
    /// (x, y) × (1 + 0.6 · distortion · (x² + y²)). The drawn picture follows the
    /// same mapping, so the grid predicts it.
    static double gridScale(double distortion, double x, double y) { return 1 + 0.6 * distortion * (x * x + y * y); }
};

template <>
struct EnumTraits<LensCorrectionSettings::LensProfile> {
    using M = LensCorrectionSettings::LensProfile;
    static constexpr std::array<EnumCase<M>, 7> cases{{
        {M::custom, "Custom"},
        {M::gopro11, "GoPro Hero 11"},
        {M::djiMavic3, "DJI Mavic 3"},
        {M::iphone15, "iPhone 15 Ultra Wide"},
        {M::sonyA7, "Sony A7 24mm"},
        {M::fujiXT5, "Fuji X-T5 16mm"},
        {M::canonR5, "Canon R5 RF 15mm"},
    }};
};

} // namespace oryn
