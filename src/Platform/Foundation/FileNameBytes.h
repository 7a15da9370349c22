#pragma once

#include <QString>

namespace oryn {

/// File names are limited in bytes, not characters (255 on most Linux file
/// systems): a name of 120 CJK characters already takes 360. These fit names made
/// by the application into that limit.
namespace FileNameBytes {

/// The longest file name, in bytes, that the file system holding `folder` takes
/// (255 when it cannot tell).
qsizetype maxIn(const QString& folder);

/// `name` cut at a character boundary so that its encoded form fits in `bytes`.
QString fitted(const QString& name, qsizetype bytes);

} // namespace FileNameBytes

} // namespace oryn
