#pragma once

#include <QString>

namespace oryn {

namespace TextCase {

/// Upper-cases the first character of every whitespace-separated word and
/// lower-cases the rest ("dialogue" -> "Dialogue"), independently of the user's
/// locale; the whitespace is kept as it was.
QString capitalizedWords(const QString& text);

} // namespace TextCase

} // namespace oryn
