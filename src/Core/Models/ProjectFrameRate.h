#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The frame rates offered for a new project. Stored as a bare JSON number that
/// must equal one of the rates exactly.
enum class ProjectFrameRate { fps24, fps25, fps30, fps50, fps60 };

/// Frames per second, e.g. 25.0; also the case's identity.
double rawValue(ProjectFrameRate rate);
/// The case whose rate equals `value` exactly (29.97 gives none).
std::optional<ProjectFrameRate> projectFrameRate(double value);
/// "25 fps".
QString label(ProjectFrameRate rate);
/// Every case, slowest first.
QList<ProjectFrameRate> allProjectFrameRates();

inline size_t qHash(ProjectFrameRate rate, size_t seed = 0)
{
    return ::qHash(static_cast<int>(rate), seed);
}

Json toJson(ProjectFrameRate rate);
JsonStatus fromJson(const Json& j, ProjectFrameRate& out);

} // namespace oryn
