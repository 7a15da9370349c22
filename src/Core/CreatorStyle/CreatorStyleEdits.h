#pragma once

#include "Core/Engine/CountedEdit.h"

#include <QString>

#include <optional>

namespace oryn {

struct Timeline;

/// The edits a creator style brings to a timeline beyond the assistive ones, as
/// pure functions: each returns one AI-marked snapshot command with the number of
/// items it changes, or none when it would change nothing.
namespace CreatorStyleEdits {

/// Grades every video clip of the primary storyline from the style's warmth,
/// saturation and contrast (adding a grade where a clip has none). None without
/// video clips, or when the values would not be finite (logged).
std::optional<CountedEdit> colorGrade(const Timeline& timeline, double warmth, double saturation, double contrast);
/// Adds the style's transition to every video clip of the primary storyline but
/// the first that has none yet; none with fewer than two video clips or a style
/// that names no transition.
std::optional<CountedEdit> preferredTransitions(const Timeline& timeline, const QString& style);

} // namespace CreatorStyleEdits

} // namespace oryn
