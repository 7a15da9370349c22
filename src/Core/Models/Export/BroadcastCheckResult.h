#pragma once

#include "Core/Models/Export/BroadcastIssue.h"

#include <QString>

namespace oryn {

/// One reported level problem of a clip: how bad (0…1, ten times the share of
/// offending pixels, at most 1), how many measured pixels and frames offend, the
/// extreme value on the standard's scale and the advice.
struct BroadcastCheckResult {
    BroadcastIssue issueType = BroadcastIssue::illegalBlacks;
    double severity = 0;
    qint64 pixelsAffected = 0;
    int framesAffected = 0;
    double maxViolationValue = 0;
    QString recommendation;
    bool operator==(const BroadcastCheckResult&) const = default;
};

} // namespace oryn
