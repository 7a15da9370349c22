#pragma once

#include <QString>

namespace oryn {

/// `cell` as a spreadsheet reads it as text, never as a formula: a cell beginning
/// with "=", "+", "-", "@", tab or CR gets an apostrophe in front.
QString spreadsheetText(QString cell);

} // namespace oryn
