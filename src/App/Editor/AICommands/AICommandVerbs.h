#pragma once

#include <QString>
#include <QStringList>

#include <span>

namespace oryn {

struct AICommandReads;
struct AICommandText;
struct Timeline;

/// A verb of the typed-command grammar and a request its row takes.
struct AICommandVerb {
    const char* verb = "";
    /// A request of the verb on a timeline of four clips and a music clip.
    const char* request = "";
    /// The router's row that takes `request`.
    int row = 0;
};

/// The verbs of the typed-command grammar, read when no row claims a line: a verb
/// mistyped ("mtue clip 2") is offered spelt right ("Did you mean “mute clip
/// 2”?") and never applied unasked.
namespace AICommandVerbs {

/// Every verb of four letters or more that a grammar row reads (shorter ones are
/// too close to other words to stand for a verb mistyped).
std::span<const AICommandVerb> table();

/// The lines `text` would be with one word, a slip of the keys from a verb of the
/// table, spelt right, where a row of the grammar claims the line and uses every
/// word of it; each once, in the order of the table. Empty when there is none.
QStringList corrections(const AICommandText& text, const Timeline* timeline, bool hasBeatMarkers);

/// `text` with each word outside quotes that is a verb of the table mistyped by
/// one slip of the keys ("lwer" for "lower") and one of `reads`' own words written
/// as that verb, so the command reads the verb that was meant ("lwer the volume by
/// 3 dB" lowers it); `text` as it is when it has none. Only verbs are mended: a
/// word that stands for a value ("end" in "from the end") is read as typed.
AICommandText mended(const AICommandReads& reads, const AICommandText& text);

/// The refusal that offers `corrections`, ending "nothing was changed.".
QString offer(const QStringList& corrections);

} // namespace AICommandVerbs

} // namespace oryn
