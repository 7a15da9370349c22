#pragma once

#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The frame rates offered for a new project. Stored as a bare JSON number that
/// must equal one of the rates exactly. The x/1001 rates most cameras and phones
/// record are stored as the exact quotient (30000.0 / 1001 for 29.97), the value
/// every rate conversion reads back as 30000/1001.
enum class ProjectFrameRate { fps23_976, fps24, fps25, fps29_97, fps30, fps50, fps59_94, fps60 };

/// Frames per second, e.g. 25.0 or 30000.0 / 1001; also the case's identity.
double rawValue(ProjectFrameRate rate);
/// The case whose rate equals `value` exactly (the decimal 29.97 gives none).
std::optional<ProjectFrameRate> projectFrameRate(double value);
/// "25 fps", "29.97 fps", "23.976 fps".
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
