#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace oryn {

struct TranscriptWord;

/// The pure rules of the smart dialogue panel: which words are fillers, how the
/// transcript falls into segments and rows, and the footer's texts.
namespace SmartDialogueRules {

/// A run of consecutive words [first, first + count) of the transcript.
struct WordRun {
    qsizetype first = 0;
    qsizetype count = 0;
    bool operator==(const WordRun&) const = default;
};

inline constexpr qsizetype kRowSize = 12;

/// "um", "uh", "like", "you", "know", "literally", "basically", "actually".
const QSet<QString>& fillerSet();
/// The word lower-cased with Unicode punctuation trimmed from both ends.
QString normalized(const QString& word);
bool isFiller(const QString& word);

/// The ids of the filler words, in order (what showing the panel strikes).
QList<QString> fillerIDs(const QList<TranscriptWord>& words);

/// Segments: a new one starts before a word whose gap after the previous word's
/// end is more than 2 seconds at `frameRate` (never when the rate is 0 or below).
QList<WordRun> segments(const QList<TranscriptWord>& words, double frameRate);
/// A segment cut into rows of `size` words (the last one holds the rest).
QList<WordRun> rows(const WordRun& segment, qsizetype size = kRowSize);

/// The struck frames as "MM:SS" of whole seconds at max(rate, 1); minutes run on.
QString savedTimecode(const QList<TranscriptWord>& struck, double frameRate);
/// A frame as "HH:MM:SS" of whole seconds at max(rate, 1).
QString tcString(qint64 frame, double frameRate);
/// "n strikethrough(s) · saves MM:SS", or "tap words to strike them".
QString statusText(const QList<TranscriptWord>& struck, double frameRate);

/// The words whose ids are in `ids`, in transcript order.
QList<TranscriptWord> wordsWithIDs(const QList<TranscriptWord>& words, const QSet<QString>& ids);

} // namespace SmartDialogueRules

} // namespace oryn
