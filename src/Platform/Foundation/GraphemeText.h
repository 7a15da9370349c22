#pragma once

#include <QString>

namespace oryn {

/// Text measured in user-perceived characters (grapheme clusters), so an accented
/// letter written as two code points or an emoji with a modifier counts once and
/// is never cut in half.
namespace GraphemeText {

qsizetype count(const QString& text);
/// The first `n` user-perceived characters (all of the text when it is shorter).
QString left(const QString& text, qsizetype n);

} // namespace GraphemeText

} // namespace oryn
