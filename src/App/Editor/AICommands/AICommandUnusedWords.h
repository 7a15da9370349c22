#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

namespace oryn {

struct AICommandReads;
struct AICommandText;
struct Timeline;

/// What of a typed request the command it goes to would leave unused. The text is
/// read the way the commands read it (numbers as digits, clip references as one
/// word): each value (a number with its unit, joined to the next by "or", "to" or
/// "and" as one range or alternative that the command's own reader judges) fills
/// one of the values the command takes; each word is one of its own words, a clip
/// reference where it reads them, or filler. Whatever is left is unused.
namespace AICommandUnusedWords {

struct Unused {
    /// What would go unused, each run of neighbouring words as one, in order.
    QStringList parts;
    /// Every part is a number (with its unit).
    bool onlyNumbers = true;
    /// The command takes no value at all (none of its kinds, nor in what it reads itself).
    bool takesNoNumber = true;
    /// How many words go unused (a clip reference counts as one).
    int words = 0;
};

/// What a command reading `reads` would not use of `text` (its clip references
/// resolved against `timeline`'s roles, or the roles every editor knows without
/// one). Nothing when `reads.words` is null.
Unused of(const AICommandReads& reads, const AICommandText& text, const Timeline* timeline);

/// Whether `typed` is `word` with one slip of the keys: a letter left out, one
/// too many, one wrong, or two swapped. Only for words of four letters or more,
/// beginning with the same letter, so a short word never stands for another.
bool oneSlipFrom(QStringView typed, QStringView word);

/// Whether the command takes any word that carries no value (its words hold "*").
bool takesAnyWord(const AICommandReads& reads);

/// Whether `text` names clips ("clip 3", "the last clip", "the music").
bool namesClips(const AICommandText& text);

/// The words any request may hold around its command and that change nothing
/// ("please", "the", "can you"): never named as unused.
std::span<const char* const> fillerWords();

/// The refusal for `unused` of the command titled `title`, ending "nothing was changed.".
QString refusal(const QString& title, const Unused& unused);

} // namespace AICommandUnusedWords

} // namespace oryn
