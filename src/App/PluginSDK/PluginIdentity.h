#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// How plugin ids and names are told apart before one is installed.
///
/// A bundle that calls itself the built-in "Chroma Key" with a zero-width space,
/// full-width letters, a Cyrillic "а" or a trailing space would otherwise sit in
/// the list under a name the user trusts. Invisible characters are refused
/// outright; everything else is compared through a look-alike key: the Unicode
/// confusables skeleton without regard to case, marks or spacing
/// (ConfusableSkeleton::caseless), so an Armenian "օ", a Cherokee "Ꮯ", small
/// capitals, a dot below or a Latin alpha do not make another name.
namespace PluginIdentity {

/// The first invisible or formatting character of `text` (control, format, bidi,
/// unpaired surrogate, private-use, unassigned, line/paragraph separator, filler),
/// as "U+200B"; none when there is none.
std::optional<QString> invisibleCharacter(const QString& text);

/// The key under which two texts that look the same compare equal.
QString lookAlikeKey(const QString& text);

} // namespace PluginIdentity

} // namespace oryn
