#pragma once

#include <QLoggingCategory>

// Every component logs through its own category named "oryn.<component>", so
// a user can switch one on with QT_LOGGING_RULES="oryn.foundation.debug=true".
//
// Convention: declare the category in the component's header (or a small
// Logging.h of its folder) and define it once in a .cpp:
//
//     Q_DECLARE_LOGGING_CATEGORY(lcUndo)              // header, inside namespace oryn
//     Q_LOGGING_CATEGORY(lcUndo, "oryn.undo")         // one .cpp, inside namespace oryn
//
// then log with qCDebug(lcUndo) / qCWarning(lcUndo). Never log secrets.

namespace oryn {

/// Defaults, locations, atomic files, dates and the scheduler.
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)

} // namespace oryn
