/*
 * Computes two timeline edits as plain functions: naming clips from the words spoken near their
 * start, and cutting a timeline down to a range. Both copy the input, change the copy and return
 * it, leaving the caller to record the result. The rename sorts the words by start once and then
 * searches that order for each clip. The trim works in original frame numbers until every clip has
 * been cut, and only then moves things towards zero, so that order of steps must stay.
 */
#include "App/Editor/AICommands/InHouseTranscriptEdits.h"

#include "Core/Models/Timeline/ClipKind.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::InHouseTranscriptEdits {

namespace {

// Entries are in lower case because words are lowered before the lookup. The length test already
// drops words of one or two letters, so only the three-letter entries affect the result.
const QSet<QString>& stopWords()
{
    static const QSet<QString> words{QStringLiteral("the"), QStringLiteral("a"),   QStringLiteral("an"),
                                     QStringLiteral("and"), QStringLiteral("or"),  QStringLiteral("but"),
                                     QStringLiteral("in"),  QStringLiteral("on"),  QStringLiteral("at"),
                                     QStringLiteral("to"),  QStringLiteral("is"),  QStringLiteral("it"),
                                     QStringLiteral("of"),  QStringLiteral("for"), QStringLiteral("was"),
                                     QStringLiteral("i"),   QStringLiteral("you"), QStringLiteral("we")};
    return words;
}

// Strips punctuation from the ends and keeps it inside: "Don't," becomes "don't". A word made only
// of punctuation becomes empty and is later dropped for its length.
QString token(const QString& word)
{
    qsizetype begin = 0;
    qsizetype end = word.size();
    while (begin < end && word.at(begin).isPunct())
        ++begin;
    while (end > begin && word.at(end - 1).isPunct())
        --end;
    return word.mid(begin, end - begin).toLower();
}

/// The source frames `frames` of timeline play at the clip's speed.
qint64 sourceSpan(const Clip& clip, qint64 frames)
{
    // Only the size of the speed matters here; the caller handles direction. At speed 1.5, 30
    // timeline frames take 45 source frames, while a zero or non-finite speed counts as 1.
    const double speed = std::abs(clip.details().speed.value_or(1.0));
    const double span = std::isfinite(speed) && speed > 0 ? std::round(double(frames) * speed) : double(frames);
    return qint64(span);
}

} // namespace

Timeline smartRenamed(const Timeline& timeline, const QList<TranscriptWord>& words, qint64& renamed)
{
    renamed = 0;
    const double fps = std::isfinite(timeline.frameRate) ? std::max(timeline.frameRate, 1.0) : 30.0;
    // Three seconds in whole frames: 90 at 30 fps, and 89 at 29.97.
    const qint64 window = qint64(fps * 3);
    // Words by start, ties in transcript order, so each clip looks at its window only.
    QList<qsizetype> byStart(words.size());
    for (qsizetype i = 0; i < words.size(); ++i)
        byStart[i] = i;
    std::stable_sort(byStart.begin(), byStart.end(),
                     [&](qsizetype a, qsizetype b) { return words.at(a).startFrame < words.at(b).startFrame; });
    Timeline after = timeline;
    for (qsizetype c = 0; c < timeline.primaryStoryline.size(); ++c) {
        const Clip& clip = timeline.primaryStoryline.at(c);
        if (!ClipKind::isVideo(clip.type) && !ClipKind::isAudio(clip.type))
            continue;
        const qint64 from = clip.timelineStartFrame;
        const qint64 to = from + window;
        // Jumps to the first word starting at or after the clip's start, so a word that began just
        // before the cut is not used.
        auto it = std::lower_bound(byStart.cbegin(), byStart.cend(), from,
                                   [&](qsizetype i, qint64 frame) { return words.at(i).startFrame < frame; });
        QList<qsizetype> inWindow;
        for (; it != byStart.cend() && words.at(*it).startFrame < to; ++it)
            inWindow.append(*it);
        // The window was gathered by start time; sorting the indexes puts the words back in
        // transcript order, which is the order the name uses.
        std::sort(inWindow.begin(), inWindow.end());
        QStringList kept;
        for (qsizetype i : inWindow) {
            const QString t = token(words.at(i).word);
            // Example: "So, the quick brown fox jumps" drops "so" for its length and "the" as a
            // stop word, giving "Quick Brown Fox".
            if (t.size() <= 2 || stopWords().contains(t))
                continue;
            QString shown = t;
            shown[0] = shown.at(0).toUpper();
            kept.append(shown);
            if (kept.size() == 3)
                break;
        }
        if (kept.isEmpty())
            continue;
        const QString name = kept.join(QLatin1Char(' '));
        // A clip that already has this name is not counted, so running the rename again on its own
        // result reports zero.
        if (name == clip.name)
            continue;
        after.primaryStoryline[c].name = name;
        ++renamed;
    }
    return after;
}

Timeline trimmedToRange(const Timeline& timeline, qint64 in, qint64 out)
{
    Timeline after = timeline;
    // The range is half open, so a clip that ends exactly at the in mark or starts exactly at the
    // out mark is outside.
    const auto outside = [&](const Clip& clip) {
        return clip.timelineStartFrame >= out || clip.timelineStartFrame + clip.durationFrames <= in;
    };
    // The storyline is laid end to end: a clip left in it would still take its
    // time, so the storyline clips wholly outside the range leave it (undo brings
    // them back). Connected clips outside are switched off where they are.
    after.primaryStoryline.removeIf([&](const Clip& clip) { return !ClipKind::isGap(clip.type) && outside(clip); });
    for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            const Clip& read = std::as_const(*list).at(i);
            if (ClipKind::isGap(read.type) || read.disabled)
                continue;
            if (outside(read)) {
                (*list)[i].disabled = true;
                continue;
            }
            // Kept as a value because the clip is written below. In a reversed clip the timeline
            // start plays the end of the source, so each trim has to take from the opposite source
            // edge.
            const bool reversed = read.details().reversed.value_or(false);
            if (read.timelineStartFrame < in) {
                Clip& clip = (*list)[i];
                // With in at 100, a forward clip at 80 with 50 frames and speed 2 loses 20 frames:
                // its source in moves on by 40, and it now starts at 100 with 30 frames.
                const qint64 cut = in - clip.timelineStartFrame;
                if (reversed)
                    clip.sourceOutFrame -= sourceSpan(clip, cut);
                else
                    clip.sourceInFrame += sourceSpan(clip, cut);
                clip.timelineStartFrame = in;
                clip.durationFrames -= cut;
            }
            // Read again after the first trim, so a clip that crosses both marks is cut at both.
            // With out at 120 the clip above loses 10 more frames and keeps 20.
            const Clip& now = std::as_const(*list).at(i);
            if (now.timelineStartFrame + now.durationFrames > out) {
                Clip& clip = (*list)[i];
                const qint64 cut = clip.timelineStartFrame + clip.durationFrames - out;
                if (reversed)
                    clip.sourceInFrame += sourceSpan(clip, cut);
                else
                    clip.sourceOutFrame -= sourceSpan(clip, cut);
                clip.durationFrames -= cut;
            }
        }
        // The shift waits for its own pass because the tests above compare against the original
        // frames. Disabled clips keep their place, including those that were disabled beforehand.
        for (qsizetype i = 0; i < list->size(); ++i)
            if (!std::as_const(*list).at(i).disabled)
                (*list)[i].timelineStartFrame = std::max<qint64>(0, std::as_const(*list).at(i).timelineStartFrame - in);
    }
    // A marker on the in mark lands on 0, and one on the out mark is already beyond the range.
    for (Marker& m : after.markers)
        if (m.frame >= in && m.frame < out)
            m.frame -= in;
    after.durationFrames = out - in;
    return after;
}

} // namespace oryn::InHouseTranscriptEdits
