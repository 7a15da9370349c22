#pragma once

#include <QLoggingCategory>
#include <QString>

namespace oryn {

Q_DECLARE_LOGGING_CATEGORY(lcColourNodes)

/// The colour nodes' one log line per fault: a stored value that cannot be drawn
/// as it is (a LUT that is missing, a puck far off the board, a curve of ten
/// thousand points) is logged the first time it is seen, not once per frame.
namespace ColourFaults {

/// Logs `what` as a warning unless the same text was logged before in this run.
void logOnce(const QString& what);

} // namespace ColourFaults

} // namespace oryn
