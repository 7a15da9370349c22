#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Text from outside (files, locks, plugins, replies of a model) made fit to show
/// in a label, toast or banner as data, never as words of the program.
///
/// Shown as escapes ("\n", "\t", "\u202E"), so no outside text can start a new
/// line under the program's own words, turn the words around it, draw over them,
/// push them away or pass for nothing:
/// - line breaks, tabs and the other control characters (U+0085 too), every format
///   or bidi character (Unicode categories Cc and Cf: zero-width characters,
///   U+202A–U+202E, U+2066–U+2069, U+FEFF, tag characters, …), line and paragraph
///   separators and unpaired surrogates;
/// - what draws nothing although it is no control: Hangul fillers (U+115F, U+1160,
///   U+3164, U+FFA0), the blank Braille pattern, invisible vowels and joiners, code
///   points not assigned and those for private use;
/// - what draws over its neighbours: enclosing marks (the emoji keycap aside), a
///   combining mark with no character of the text before it, past the fourth on one
///   character, or after an escape; a variation selector anywhere but right after
///   the character it selects for;
/// - what draws far wider than a character: the few very wide signs (U+FDFD,
///   U+2E3B, …), spaces of set widths (U+2000–U+200A, …), and every wide space
///   after another space (one U+3000 or U+00A0 in a name is kept);
/// - and the spaces of a text made of spaces alone, which would show as nothing.
///
/// The text is cut at a bound, at a character's edge, with "…" after it. Letters of
/// every script, ordinary marks, emoji and their selectors are shown as they are.
namespace ShownText {

/// The bound for a name or a short value (a host, an id, a key).
inline constexpr qsizetype kShortBound = 255;
/// The bound for a one-line message that quotes such values (a banner, a toast).
inline constexpr qsizetype kMessageBound = 1000;

/// `text` escaped as above and at most `bound` characters long (escapes count).
QString escaped(const QString& text, qsizetype bound = kShortBound);

/// Whether escaped() changes the code point `c` wherever it stands (marks and
/// spaces also depend on what stands before them).
bool isUnshowable(char32_t c);

/// The first code point of `text` that escaped() would change, as "U+202E"; none
/// when the text is plain.
std::optional<QString> firstUnshowable(const QString& text);

} // namespace ShownText

} // namespace oryn
