#pragma once

#include <QStringList>

namespace oryn {

/// What one consolidation run did: an error line per file that failed
/// ("<asset name>: <reason>") and the copies it made.
struct ConsolidationOutcome {
    QStringList errors;
    QStringList copied;
    bool cancelled = false;
};

} // namespace oryn
