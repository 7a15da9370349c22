#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oryn {

/// How the analysis panels show a 0 to 1 score: a whole percentage (truncated, so
/// 0.999 shows 99; "—" for a score that is not a finite number) and a band at 0.7
/// and 0.4 (or other edges) into green, amber and red.
struct QualityScoreBand {
    enum class Level { good, fair, poor };

    /// good at `good` or more, fair at `fair` or more, else poor (so is a score that
    /// is not a finite number).
    static Level of(double score, double good = 0.7, double fair = 0.4);
    /// "Good", "Fair", "Poor".
    static QString label(Level level);
    /// Green (0.2, 0.75, 0.35), amber (0.95, 0.72, 0.1), red (0.85, 0.25, 0.25).
    static QColor colour(Level level);
    /// The whole percent as digits ("70"), or "—".
    static QString percent(double score);
    /// The whole percent of `score` (truncated toward zero); none when not finite
    /// or out of the 64-bit range.
    static std::optional<qint64> wholePercent(double score);
};

} // namespace oryn
