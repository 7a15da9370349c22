#pragma once

#include <QLoggingCategory>

namespace oryn {

/// The hub services: recovery snapshots and named versions.
Q_DECLARE_LOGGING_CATEGORY(lcHubFeatures)

} // namespace oryn
