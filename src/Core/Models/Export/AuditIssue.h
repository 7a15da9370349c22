#pragma once

#include "Core/Models/Export/AuditCategory.h"
#include "Core/Models/Export/AuditSeverity.h"

#include <QString>

namespace oryn {

/// One finding of the video audit. `id` is fresh for every finding of every run;
/// `timecode` is empty for findings about the whole timeline. Only `resolved`
/// changes, when the user marks the finding.
struct AuditIssue {
    QString id;
    AuditCategory category = AuditCategory::media;
    AuditSeverity severity = AuditSeverity::info;
    QString title;
    QString detail;
    QString timecode;
    bool resolved = false;
};

} // namespace oryn
