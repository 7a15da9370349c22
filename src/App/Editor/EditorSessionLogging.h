#pragma once

#include <QLoggingCategory>

namespace oryn {

/// The editor session: open, save, recovery.
Q_DECLARE_LOGGING_CATEGORY(lcEditorSession)

} // namespace oryn
