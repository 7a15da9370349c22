#pragma once

#include <QString>

namespace oryn {

/// How background tasks encode: the "CPU Cores" and "Quality" options.
struct BackgroundRenderSettings {
    /// Threads each encoder may use.
    int encoderThreads = 4;
    /// "Draft", "Normal", "High" or "Best".
    QString quality = QStringLiteral("High");

    bool operator==(const BackgroundRenderSettings&) const = default;
};

} // namespace oryn
