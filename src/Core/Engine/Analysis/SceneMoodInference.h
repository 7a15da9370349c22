#pragma once

#include "Core/Models/AI/PerceptionEnums.h"

#include <QList>

namespace oryn {

struct PerceptionShot;

/// Names the mood of a group of shots from their motion, warmth, sound and
/// brightness. The first rule that holds wins (every comparison strict):
///
///   tense        mean motion > 0.55, dark share > 0.5, mean level > −30 dB
///   energetic    mean motion > 0.45, bright share > 0.4, level variance > 16
///   melancholic  mean motion < 0.25, mean warmth < −0.15, dark share > 0.4
///   calm         bright share < 0.4, dark share < 0.3, mean level < −30, motion < 0.3
///   neutral      otherwise, and for no shots
///
/// "Bright" counts the highmid and bright bands; the variance is the population
/// variance of the levels (0 for fewer than two shots). Pure.
namespace SceneMoodInference {

SceneMood infer(const QList<PerceptionShot>& shots);

/// The mean of squared deviations from the mean (dividing by the count); 0 for
/// fewer than two values.
double populationVariance(const QList<double>& values);

} // namespace SceneMoodInference

} // namespace oryn
