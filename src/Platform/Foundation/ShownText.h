#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Text from outside (files, locks, plugins, replies of a model) made fit to show
/// in a label, toast or banner as data, never as words of the program.
///
/// Line breaks, tabs and the other control characters, and every format or bidi
/// character (Unicode categories Cc and Cf: U+200B–U+200F, U+202A–U+202E,
/// U+2066–U+2069, U+FEFF, …), line and paragraph separators and unpaired
/// surrogates are shown as escapes ("\n", "\t", "\u202E"), so no outside text can
/// start a new line under the program's own words or turn the words around it;
/// and the text is cut at a bound, at a character's edge, with "…" after it.
namespace ShownText {

/// The bound for a name or a short value (a host, an id, a key).
inline constexpr qsizetype kShortBound = 255;
/// The bound for a one-line message that quotes such values (a banner, a toast).
inline constexpr qsizetype kMessageBound = 1000;

/// `text` escaped as above and at most `bound` characters long (escapes count).
QString escaped(const QString& text, qsizetype bound = kShortBound);

/// Whether escaped() would change the code point `c` (it is shown as an escape).
bool isUnshowable(char32_t c);

/// The first code point of `text` that escaped() would change, as "U+202E"; none
/// when the text is plain.
std::optional<QString> firstUnshowable(const QString& text);

} // namespace ShownText

} // namespace oryn
