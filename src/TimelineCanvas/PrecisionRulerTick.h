#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// One tick of the precision editor's frame ruler.
struct PrecisionRulerTick {
    double x = 0;
    qint64 frame = 0;
    bool major = false;
    /// Seconds with one decimal, on major ticks only.
    std::optional<QString> label;

    bool operator==(const PrecisionRulerTick&) const = default;
};

} // namespace oryn
