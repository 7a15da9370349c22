#pragma once

#include <QString>

namespace oryn {

/// Which installed family draws a title's font name. Names of the Helvetica family
/// (which titles default to) resolve to a metric-compatible free sans (Nimbus Sans
/// from the URW fonts, else Liberation Sans); another name that is not installed
/// falls back to the system's sans, with one log line per name. Needs the GUI
/// application; any thread.
namespace TitleFonts {

QString resolvedFamily(const QString& fontName);

} // namespace TitleFonts

} // namespace oryn
