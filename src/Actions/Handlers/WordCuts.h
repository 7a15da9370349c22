#pragma once

#include <QList>
#include <QString>

namespace oryn {

class EditorStore;
struct TranscriptWord;

/// Cutting the primary storyline at frames and taking frame ranges out of it, as
/// the transcript panels and the clip-labs suggestions ask. Each run is one store
/// transaction, so the user sees one undo step whatever the number of cuts; the
/// latest cut is made first so that earlier frames still mean what they meant when
/// the panel computed them. Gap clips and connected clips are never cut.
namespace WordCuts {

/// A range of timeline frames [start, end).
struct FrameSpan {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const FrameSpan&) const = default;
};

/// A word in seconds, as a transcript panel shows it.
struct SecondsSpan {
    double startSeconds = 0;
    double endSeconds = 0;
};

/// The words as frame ranges at `frameRate` (below 1 counts as 1), each end
/// truncated to a whole frame. A word with a time that is not a finite number or
/// lies beyond the frame range is left out.
QList<FrameSpan> spansFromSeconds(const QList<SecondsSpan>& words, double frameRate);

/// Blades at every frame, latest first, in one transaction named `undoName` (not
/// AI-generated). Frames that cut nothing are passed over; the transaction is
/// committed in every case once opened. False without a timeline or frames.
bool bladeFrames(EditorStore& store, QList<qint64> frames, const QString& undoName);

/// Takes each range out of the storyline, latest first, in one transaction named
/// `undoName`: blades at its start and end, then deletes the clips between with
/// the storyline closed up. In the same step the timeline's transcript loses the
/// words that were cut and the later ones move left with their clips. Ranges whose
/// start is not before their end are passed over. False without a timeline or
/// ranges (nothing opened).
bool cutSpans(EditorStore& store, QList<FrameSpan> spans, const QString& undoName);

/// Words as they stand once `cutSpans` took `spans` out: words over a range go,
/// later ones move left by the frames removed before them (what cutSpans does to
/// the timeline's own transcript, for a transcript kept elsewhere).
QList<TranscriptWord> wordsAfterCuts(const QList<TranscriptWord>& words, const QList<FrameSpan>& spans);

} // namespace WordCuts

} // namespace oryn
