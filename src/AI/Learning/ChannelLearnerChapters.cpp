// Chapters, the hook estimate and Shorts segments of the channel learner.

#include "AI/Learning/ChannelLearnerSupport.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

using namespace ChannelLearnerSupport;

namespace {

/// Windows searched per requested length at most; a longer cut is searched with
/// a wider step, so absurd frame numbers cannot stall the search.
constexpr qint64 kMaxWindows = 1'000'000;

} // namespace

// The caller passes the number of chapters already accepted as index, so the first chapter found
// becomes "Intro" whatever its tension. Later ones are named after the tension that follows them:
// above 0.7 the title comes from the high list, otherwise from the closing list, even in the
// middle of a cut.
QString YouTubeChannelLearner::chapterTitle(qint64 index, double tensionAfter)
{
    static const QStringList high{QStringLiteral("Deep Dive"), QStringLiteral("Key Insight"),
                                  QStringLiteral("The Process"), QStringLiteral("Main Point"),
                                  QStringLiteral("Demonstration")};
    static const QStringList closing{QStringLiteral("Results"), QStringLiteral("Conclusion"),
                                     QStringLiteral("Final Thoughts"), QStringLiteral("Wrap Up")};
    if (index <= 0)
        return QStringLiteral("Intro");
    // The divisor must match the length of the high list. Index 1 gives "Key Insight", and index 5
    // wraps round to "Deep Dive".
    if (tensionAfter > 0.7)
        return high.at(index % 5);
    // Index 0 has already returned, so index - 1 starts at "Results". From index 4 on the clamp
    // holds the last entry, so "Wrap Up" can repeat.
    return closing.at(std::min<qint64>(index - 1, 3));
}

// Places chapters at valleys of the tension curve: a score below 0.4 that is lower than both
// neighbours. The first and last scores lack a neighbour and can't qualify, and a curve with fewer
// than five scores gives no chapters.
QList<ChapterSuggestion> YouTubeChannelLearner::suggestChapters(const PerceptionGraph& graph, double fpsIn,
                                                                double minChapterSeconds) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionTensionScore> scores = sortedScores(graph.tensionCurve);
    if (scores.size() < 5)
        return {};
    // The minimum gap is held in frames to compare directly with startFrame: 60 seconds at 30 fps
    // is 1800 frames.
    const qint64 minDistance = wholeNumber(fps * finite(minChapterSeconds));
    QList<ChapterSuggestion> chapters;
    for (qsizetype i = 1; i + 1 < scores.size(); ++i) {
        const PerceptionTensionScore& s = scores[i];
        // The comparisons are strict, so a flat valley of two equal scores yields no chapter. A
        // NaN makes the condition false and is skipped too.
        if (!(s.tension < 0.4 && s.tension < scores[i - 1].tension && s.tension < scores[i + 1].tension))
            continue;
        // The gap is measured from the last accepted chapter, so of two close valleys the earlier
        // one wins, even if the later one is deeper.
        if (!chapters.isEmpty() && s.startFrame - chapters.constLast().frame < minDistance)
            continue;
        ChapterSuggestion c;
        c.id = newUuidString();
        c.frame = s.startFrame;
        c.timecode = clockText(wholeNumber(double(c.frame) / fps));
        // Must run before the append, since the current size is the new chapter's index. The
        // tension of the following score tells whether the chapter leads into something intense.
        c.suggestedTitle = chapterTitle(chapters.size(), scores[i + 1].tension);
        // Valleys lie below 0.4, so confidence is above 0.6; a tension of 0.25 gives 0.75.
        c.confidence = 1 - s.tension;
        chapters.append(std::move(c));
    }
    return chapters;
}

// Tries three sources in turn: the tension curve, then a drop in shot confidence, then a fixed
// length by pacing. The first two are limited to 5 to 120 seconds; the fixed lengths already lie
// in that range.
double YouTubeChannelLearner::estimateHookSecs(const QList<PerceptionShot>& shotsIn,
                                               const PerceptionTensionCurve& curve, double fpsIn, double pacingMult)
{
    const double fps = safeFps(fpsIn);
    const auto limited = [](double secs) { return std::max(std::min(secs, 120.0), 5.0); };
    const QList<PerceptionTensionScore> scores = sortedScores(curve);
    if (scores.size() > 2) {
        // The peak is sought in the first third only. With three to five scores that is a single
        // entry and the loop does not run; with nine it is the first three. Ties keep the
        // earliest.
        const qsizetype opening = scores.size() / 3;
        qsizetype peak = 0;
        for (qsizetype i = 1; i < opening; ++i)
            if (scores[i].tension > scores[peak].tension)
                peak = i;
        const qint64 peakEnd = scores[peak].endFrame;
        const double peakTension = scores[peak].tension;
        // Stands if tension never falls below 60% of the peak. For a peak of 0.9 the hook ends at
        // the first later score under 0.54; if that starts at frame 450, the result is 15 seconds
        // at 30 fps.
        qint64 hookEnd = peakEnd;
        for (const PerceptionTensionScore& s : scores) {
            if (s.startFrame >= peakEnd && s.tension < 0.6 * peakTension) {
                hookEnd = s.startFrame;
                break;
            }
        }
        return limited(double(hookEnd) / fps);
    }
    const QList<PerceptionShot> shots = sortedShots(shotsIn);
    for (qsizetype i = 1; i < shots.size(); ++i) {
        const PerceptionShot& s = shots[i];
        // A fall such as 0.9 to 0.5 counts only if the weaker shot lasts over 3 seconds, so a
        // brief uncertain shot does not end the hook.
        if (s.confidence < shots[i - 1].confidence - 0.35 && seconds(s.endFrame - s.startFrame, fps) > 3)
            return limited(double(s.startFrame) / fps);
    }
    const double pace = finite(pacingMult);
    if (pace > 1.2)
        return 10;
    if (pace > 0.9)
        return 20;
    return 45;
}

// Returns one segment per requested duration, including those for which no window scored, so
// callers get as many entries as they asked for, ordered by score.
QList<ShortSegment> YouTubeChannelLearner::suggestShortSegments(const PerceptionGraph& graph, double fpsIn,
                                                                const QList<qint64>& durations) const
{
    const double fps = safeFps(fpsIn);
    const QList<PerceptionShot> shots = sortedShots(graph.shots);
    if (shots.size() < 2)
        return {};
    const qint64 videoEnd = shots.constLast().endFrame;
    const qsizetype n = shots.size();

    QList<ShortSegment> segments;
    for (const qint64 d : durations) {
        const qint64 window = wholeNumber(fps * double(d));
        // Windows overlap by three quarters: 30 seconds at 30 fps is 900 frames with a step of
        // 225. Below 4 frames the division would give 0 and the loop would never advance.
        qint64 step = window >= 4 ? window / 4 : 1;
        qint64 bestStart = 0;
        double bestScore = 0;
        if (!(videoEnd < window)) {
            if ((videoEnd - window) / step + 1 > kMaxWindows)
                step = (videoEnd - window) / (kMaxWindows - 1) + 1;
            // The shots of window [s, s + window] start inside it, so with the shots
            // in start order they lie in one run [lo, hi) that moves forward with s.
            // Each start falls in at most five windows: the search is linear.
            qsizetype lo = 0;
            qsizetype hi = 0;
            const double perSecond = double(std::max<qint64>(d, 1));
            for (qint64 s = 0; s + window <= videoEnd; s += step) {
                while (lo < n && shots[lo].startFrame < s)
                    ++lo;
                // A widened step can exceed the window, letting lo pass shots that hi never
                // reached.
                hi = std::max(hi, lo);
                while (hi < n && shots[hi].startFrame <= s + window)
                    ++hi;
                double motion = 0;
                double density = 0;
                qint64 count = 0;
                bool loud = false;
                for (qsizetype i = lo; i < hi; ++i) {
                    const PerceptionShot& shot = shots[i];
                    // Skips the shot instead of ending the loop, because a later start can still
                    // have an earlier end.
                    if (shot.endFrame > s + window)
                        continue;
                    motion += shot.motionLevel;
                    density += shot.subjectDensity;
                    ++count;
                    loud = loud || (shot.audioPresent && shot.audioRMS > -30);
                }
                if (count == 0)
                    continue;
                // Four shots in 30 seconds with mean motion 0.6, mean density 0.5 and one loud
                // shot score 0.18 + 0.15 + 0.2 + 0.027, about 0.56, a "Good moment".
                const double score = 0.3 * (motion / double(count)) + 0.3 * (density / double(count))
                    + (loud ? 0.2 : 0.0) + 0.2 * double(count) / perSecond;
                // The strict comparison keeps the earliest of equally good windows.
                if (score > bestScore) {
                    bestScore = score;
                    bestStart = s;
                }
            }
        }
        ShortSegment seg;
        seg.id = newUuidString();
        seg.startFrame = bestStart;
        seg.endFrame = bestStart + window;
        seg.durationSecs = d;
        seg.score = bestScore;
        seg.hook = bestScore > 0.6 ? QStringLiteral("High energy")
            : bestScore > 0.4      ? QStringLiteral("Good moment")
                                   : QStringLiteral("Usable");
        segments.append(std::move(seg));
    }
    stableSortDescending(segments, [](const ShortSegment& s) { return s.score; });
    return segments;
}

} // namespace oryn
