#pragma once

#include <QLoggingCategory>

namespace oryn {

/// The editor store: decode and encode failures of its stored lists.
Q_DECLARE_LOGGING_CATEGORY(lcEditorStore)

} // namespace oryn
