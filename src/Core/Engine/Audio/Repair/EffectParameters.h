#pragma once

#include <QString>

namespace oryn {

struct Effect;

/// Reads a clip effect's stored parameters for a sound treatment: a number that is
/// missing, not a number or not finite gives `fallback`, and every number is
/// clamped to its range, so hand-edited or damaged projects still make a sound
/// treatment that behaves.
namespace EffectParameters {
double number(const Effect& effect, const QString& key, double fallback, double lo, double hi);
/// A Boolean, or a number (non-zero is true).
bool flag(const Effect& effect, const QString& key, bool fallback);
} // namespace EffectParameters

} // namespace oryn
