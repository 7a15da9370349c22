#pragma once

#include "Core/Models/Color/GradeParams.h"

#include <QtGlobal>

#include <optional>

namespace oryn {

struct PerceptionShot;
class ShotAtFrame;
struct StylePreset;

/// Adapts a style's grade to one shot's measurements, in this order:
///
///   band      dark: exposure ×1.4 + 1.5, shadows + 4, contrast ×0.6
///             lowmid: exposure ×1.15; highmid: exposure ×0.7, highlights − 4
///             bright: exposure ×0.3 − 1, highlights − 8   (each clamped to its range)
///   subjects  density > 0.1: saturation × (1 − min(2 × density, 0.5)), then ×0.7 when negative
///   warmth    |warmth| > 0.2: brightness ×0.7
///   motion    motion > 0.6: contrast ×0.7
///
/// Without a shot the style's grade comes back unchanged. Pure.
namespace AdaptiveGrade {

GradeParams adapt(const StylePreset& preset, const std::optional<PerceptionShot>& shot);

/// The style's grade adapted to the shot of `shots` that holds `frame`; unchanged
/// without such a shot. One lookup serves every clip of a timeline.
GradeParams adaptAt(const StylePreset& preset, const ShotAtFrame& shots, qint64 frame);

} // namespace AdaptiveGrade

} // namespace oryn
