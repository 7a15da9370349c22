#pragma once

#include "Export/ReadinessCheckCategory.h"
#include "Export/ReadinessSeverity.h"

#include <QString>

#include <optional>

namespace oryn {

/// One row of the export readiness checklist: the claim, what was measured, its
/// group and weight, and the fix it offers. A check that could not be measured is
/// `checked` false: it never passes and counts neither as an error nor a warning.
struct ReadinessCheck {
    QString id;
    QString title;
    QString detail;
    ReadinessCheckCategory category = ReadinessCheckCategory::audio;
    ReadinessSeverity severity = ReadinessSeverity::info;
    bool passed = false;
    bool checked = true;
    bool autoFixable = false;
    std::optional<QString> fixLabel;

    /// Failed after a measurement (not merely unmeasured).
    bool failed() const { return checked && !passed; }

    bool operator==(const ReadinessCheck&) const = default;
};

} // namespace oryn
