#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// How plugin ids and names are told apart before one is installed.
///
/// A bundle that calls itself the built-in "Chroma Key" with a zero-width space,
/// full-width letters, a Cyrillic "а" or a trailing space would otherwise sit in
/// the list under a name the user trusts. Invisible characters are refused
/// outright; everything else is compared through a look-alike key: Unicode NFKC
/// (full-width and ligature forms become plain letters), case folded, spaces
/// simplified, and the letters of other scripts and digits that are drawn like
/// Latin letters replaced by those letters.
namespace PluginIdentity {

/// The first invisible or formatting character of `text` (control, format, bidi,
/// unpaired surrogate, private-use, unassigned, line/paragraph separator, filler),
/// as "U+200B"; none when there is none.
std::optional<QString> invisibleCharacter(const QString& text);

/// The key under which two texts that look the same compare equal.
QString lookAlikeKey(const QString& text);

} // namespace PluginIdentity

} // namespace oryn
