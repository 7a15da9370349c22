#pragma once

#include <QLoggingCategory>

namespace oryn {

/// Movie export: left-out clips, encoder failures, treatments that cannot be drawn.
Q_DECLARE_LOGGING_CATEGORY(lcExport)

} // namespace oryn
