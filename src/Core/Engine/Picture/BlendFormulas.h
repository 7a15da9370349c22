#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace oryn {

/// The twenty ways a layer's colour combines with what lies under it, by the W3C
/// compositing formulas (separable modes per channel, hue/saturation/colour/
/// luminosity on the whole colour), plus the four arithmetic modes (add,
/// subtract, linear dodge, linear burn) that editors offer beside them.
/// Colours are 0…1, sRGB-encoded as the picture holds them.
enum class BlendFormula {
    normal,
    add,
    subtract,
    multiply,
    screen,
    overlay,
    hardLight,
    softLight,
    difference,
    exclusion,
    colorDodge,
    colorBurn,
    linearDodge,
    linearBurn,
    darken,
    lighten,
    hue,
    saturation,
    color,
    luminosity,
};

namespace BlendFormulas {

inline constexpr int kCount = 20;

/// The display names in declaration order ("Normal", "Hard Light", …).
QStringList names();
QString nameOf(BlendFormula formula);
/// Exact, case-sensitive display name; none for any other text.
std::optional<BlendFormula> fromName(const QString& name);
/// A mode as documents store it, in either spelling: the display name ("Hard
/// Light") or its lower-case, camel-case or snake-case form ("normal", "hardLight",
/// "hard_light"); none for any other text.
std::optional<BlendFormula> fromStored(const QString& text);

/// B(backdrop, source) of one separable channel; for the four non-separable
/// modes this returns `source` (use `blend`).
float channel(BlendFormula formula, float backdrop, float source);
/// B(backdrop, source) of a whole colour.
std::array<float, 3> blend(BlendFormula formula, const std::array<float, 3>& backdrop,
                           const std::array<float, 3>& source);

/// Composites `source` over `backdrop` (same size) with the W3C rule
///     co = cs·(1 − αb) + αs·αb·B(Cb, Cs) + cb·(1 − αs),  αo = αs + αb·(1 − αs)
/// (premultiplied cs, cb), the source's alpha scaled by `opacity` (0…1). Works
/// in 16 bits per channel; the result is in the working format.
QImage composite(const QImage& backdrop, const QImage& source, BlendFormula formula, double opacity);
/// As `composite`, onto `backdrop` itself (made the working format; copied only
/// when it shares its pixels). `source` may also be a decoded 32-bit picture
/// (opaque RGB or premultiplied ARGB), read as it is.
void compositeOnto(QImage& backdrop, const QImage& source, BlendFormula formula, double opacity);
/// What `compositeOnto` gives for `source` at full opacity onto a transparent
/// frame of the same size, without the frame: `source` in the working format
/// (sharing its pixels where nothing changes), each colour held to at most its
/// alpha and a fully transparent pixel cleared. An opaque source is itself.
QImage overTransparent(const QImage& source);

} // namespace BlendFormulas

} // namespace oryn
