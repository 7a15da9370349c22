/*
 * Finds filler words in a transcript, splits it into segments at long pauses and into display
 * rows, and words the footer text about the time saved. The functions keep no state apart from the
 * constant filler set. Segments and rows are index ranges into the caller's word list, so they
 * hold only while that list is unchanged.
 */
#include "AI/Search/SmartDialogueRules.h"

#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timecode.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>
#include <limits>

namespace oryn::SmartDialogueRules {
namespace {

} // namespace

// Entries are single lower-case words because isFiller compares one normalized word at a time;
// "you" and "know" therefore each count on their own.
const QSet<QString>& fillerSet()
{
    static const QSet<QString> set{QStringLiteral("um"),        QStringLiteral("uh"),      QStringLiteral("like"),
                                   QStringLiteral("you"),       QStringLiteral("know"),    QStringLiteral("literally"),
                                   QStringLiteral("basically"), QStringLiteral("actually")};
    return set;
}

// Only the ends are trimmed: "Um," becomes "um", "don't" keeps its apostrophe, and "..." becomes
// empty.
QString normalized(const QString& word)
{
    const QString lowered = word.toLower();
    qsizetype from = 0;
    qsizetype to = lowered.size();
    while (from < to && lowered.at(from).isPunct())
        ++from;
    while (to > from && lowered.at(to - 1).isPunct())
        --to;
    return lowered.mid(from, to - from);
}

bool isFiller(const QString& word)
{
    return fillerSet().contains(normalized(word));
}

QList<QString> fillerIDs(const QList<TranscriptWord>& words)
{
    QList<QString> ids;
    for (const TranscriptWord& w : words)
        if (isFiller(w.word))
            ids.append(w.id);
    return ids;
}

QList<WordRun> segments(const QList<TranscriptWord>& words, double frameRate)
{
    QList<WordRun> out;
    WordRun current;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (frameRate > 0 && current.count > 0) {
            // `i - 1` is valid because a non-empty run means a word came before. Converting to
            // double before subtracting avoids integer overflow. At 24 fps, an end at 100 and a
            // start at 148 give exactly 2 s and no split; a start at 149 splits.
            const double gap = double(words.at(i).startFrame) - double(words.at(i - 1).endFrame);
            if (gap / frameRate > 2.0) {
                out.append(current);
                current = WordRun{i, 0};
            }
        }
        if (current.count == 0)
            current.first = i;
        ++current.count;
    }
    if (current.count > 0)
        out.append(current);
    return out;
}

QList<WordRun> rows(const WordRun& segment, qsizetype size)
{
    QList<WordRun> out;
    // A size of zero or less would keep the loop below from advancing.
    if (size <= 0)
        return out;
    // A segment {5, 30} in rows of 12 gives {5, 12}, {17, 12} and {29, 6}.
    for (qsizetype at = 0; at < segment.count; at += size)
        out.append({segment.first + at, std::min(size, segment.count - at)});
    return out;
}

QString savedTimecode(const QList<TranscriptWord>& struck, double frameRate)
{
    // Sums the length of each word, not the span between them: words at 10-34 and 100-124 save 48
    // frames, 2 s at 24 fps. Saturating arithmetic clamps extreme frame numbers instead of
    // overflowing.
    qint64 frames = 0;
    for (const TranscriptWord& w : struck)
        frames = saturatingAdd(frames, saturatingSub(w.endFrame, w.startFrame));
    return Timecode::readout(frames, frameRate, u"mm:ss");
}

QString tcString(qint64 frame, double frameRate)
{
    return Timecode::readout(frame, frameRate, u"hh:mm:ss");
}

QString statusText(const QList<TranscriptWord>& struck, double frameRate)
{
    if (struck.isEmpty())
        return QStringLiteral("tap words to strike them");
    const qsizetype n = struck.size();
    return CountText::of(n, u"strikethrough") + QStringLiteral(" \u00b7 saves ") + savedTimecode(struck, frameRate);
}

// Walks the transcript, not the set, as a QSet has no useful order; ids without a word are
// ignored.
QList<TranscriptWord> wordsWithIDs(const QList<TranscriptWord>& words, const QSet<QString>& ids)
{
    QList<TranscriptWord> out;
    for (const TranscriptWord& w : words)
        if (ids.contains(w.id))
            out.append(w);
    return out;
}

} // namespace oryn::SmartDialogueRules
