#pragma once

#include <QString>

namespace oryn {

/// Chapter titles as the chapter lists write them. Pure.
namespace ChapterText {

/// Line breaks of any kind and other control characters become spaces.
QString oneLine(const QString& title);
/// One line that cannot end a subtitle cue: `oneLine`, "-->" as "->", and a
/// single space for a title with nothing to show.
QString cueLine(const QString& title);
/// Drops what XML 1.0 cannot hold (control characters, lone surrogates, U+FFFE
/// and U+FFFF).
QString xmlSafe(const QString& text);

} // namespace ChapterText

} // namespace oryn
