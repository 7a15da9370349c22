#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct Project;

/// The open project's orientation as AI learning events record it.
namespace ProjectAspect {

/// "vertical" when the project is narrower than tall, "horizontal" when wider,
/// "square" when both are equal, "unknown" without a project.
QString aspectKey(const std::optional<Project>& project);

} // namespace ProjectAspect

} // namespace oryn
