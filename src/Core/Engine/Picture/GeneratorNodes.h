#pragma once

namespace oryn {

class EffectNodeRegistry;

/// The generators panel's templates as generated-picture nodes, each under its
/// template id ("gen_bars", "gen_noise", …): solids ("solid_color" with "r", "g",
/// "b", white, black), the two-colour gradient, HD colour bars, the countdown, a
/// slate, noise, caustics, cellular and cloud textures, shapes and a grid; and the
/// "countdown_leader" that the timecode panel puts before a timeline, drawn by the
/// same countdown painter in its stored style; and the motion templates' graphics
/// (`MotionGraphicNode`). Deterministic per frame.
namespace GeneratorNodes {

void registerAll(EffectNodeRegistry& registry);

} // namespace GeneratorNodes

} // namespace oryn
