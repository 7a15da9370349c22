#pragma once

#include <QString>

namespace oryn {

/// How closely a cut follows a chosen creator profile, overall and by aspect.
struct StyleComplianceScore {
    double overall = 0;
    double pacing = 0;
    double audioQuality = 0;
    double colorConsistency = 0;
    double hookStrength = 0;
    double retentionPrediction = 0;
    /// The profile the score was measured against.
    QString comparatorProfile;
};

} // namespace oryn
