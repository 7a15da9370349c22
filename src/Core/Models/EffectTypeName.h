#pragma once

#include <QLatin1String>

namespace oryn {

/// The `Effect::type` strings the editor writes and the picture engine reads. Every
/// place that looks for one of these effects names it from here, so a misspelt type
/// cannot silently stop a feature drawing. The source check
/// (scripts/check-foundation-guards.py) reads this list and fails on any of these
/// names written as a literal elsewhere.
namespace EffectTypeName {

inline constexpr QLatin1String colorGrade{"color_grade"};
inline constexpr QLatin1String spatialConform{"spatial_conform"};
inline constexpr QLatin1String kenBurns{"ken_burns"};
inline constexpr QLatin1String transition{"transition"};
inline constexpr QLatin1String lut{"lut"};
inline constexpr QLatin1String aiColor{"ai_color"};
inline constexpr QLatin1String audioEq{"audio_eq"};
inline constexpr QLatin1String chromaKey{"chroma_key"};
inline constexpr QLatin1String lumaKey{"luma_key"};

} // namespace EffectTypeName

} // namespace oryn
