/*
 * Scans the primary storyline for repeated clips, weak quality, abrupt changes and export
 * problems, and turns each find into a marker clip. Every check collects its markers in a list
 * first and then hands the list to addAndReport with the words for the message, so the store is
 * not edited while clips are still being read. The quality and continuity checks stop early
 * without a perception graph; the export check merely leaves out its audio part, and the duplicate
 * check never looks at one. Clips and shots are matched by overlap in timeline frames, through
 * FirstOverlap.
 */
#include "AI/Agent/AgentClipHealth.h"

#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentMarkerClips.h"
#include "AI/Agent/AgentResults.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn::AgentClipHealth {
namespace {

using namespace AgentMarkerClips;

QString noAnalysis()
{
    return QStringLiteral("No analysis data. Run Analyze Project first.");
}

/// The first of a list of ranges, in list order, that overlaps a range. Ranges in
/// start order (the usual case) are searched by bisection over the running
/// maximum of their ends; others one by one.
class FirstOverlap {
public:
    // Ranges can come in any order, but one that starts before its predecessor turns off the fast
    // search for good. Equal starts still count as sorted.
    void add(qint64 start, qint64 end)
    {
        m_sorted = m_sorted && (m_starts.isEmpty() || m_starts.last() <= start);
        m_starts.append(start);
        m_ends.append(end);
        // The running maximum never falls, even where the ends do, and bisection needs that: ends
        // 50, 20, 80 are stored as 50, 50, 80.
        m_reach.append(m_reach.isEmpty() ? end : std::max(m_reach.last(), end));
    }

    /// The index of the first range with start < `to` and end > `from`, or -1.
    qsizetype first(qint64 from, qint64 to) const
    {
        // Bounds are half-open in both searches, so ranges that merely touch do not overlap.
        if (!m_sorted) {
            for (qsizetype i = 0; i < m_starts.size(); ++i)
                if (m_starts[i] < to && from < m_ends[i])
                    return i;
            return -1;
        }
        // The first range whose end passes `from` is the first whose running maximum does.
        const auto reached = std::upper_bound(m_reach.cbegin(), m_reach.cend(), from);
        // With ranges 0–50, 10–20 and 60–80, a query from 50 to 55 skips the first two, whose ends
        // do not pass 50, and lands on the third. That starts at 60, so the answer is -1; later
        // ranges start no earlier and cannot match either. A query from 30 to 70 lands on the
        // first range at once.
        const qsizetype i = reached - m_reach.cbegin();
        return i < m_starts.size() && m_starts[i] < to ? i : -1;
    }

private:
    QList<qint64> m_starts;
    QList<qint64> m_ends;
    QList<qint64> m_reach;
    bool m_sorted = true;
};

/// The shot of each clip: the first shot in graph order that overlaps it.
class ShotOfClip {
public:
    explicit ShotOfClip(const QList<PerceptionShot>& shots)
        : m_shots(shots)
    {
        for (const PerceptionShot& shot : shots)
            m_ranges.add(shot.startFrame, shot.endFrame);
    }
    // Returns null when no shot overlaps the clip, and callers choose their own fallback. The
    // pointer leads into the graph's own list.
    const PerceptionShot* of(const Clip& clip) const
    {
        const qsizetype i =
            m_ranges.first(clip.timelineStartFrame, frames::plus(clip.timelineStartFrame, clip.durationFrames));
        return i < 0 ? nullptr : &m_shots[i];
    }

private:
    // Refers to the caller's list without copying it, so the graph must stay alive and unchanged
    // while this object or a shot it returned is in use.
    const QList<PerceptionShot>& m_shots;
    FirstOverlap m_ranges;
};

// Keeps storyline order, which continuity() relies on to find neighbours. The pointers lead into
// `timeline` and are good only while its storyline is unchanged.
QList<const Clip*> clipsWithMedia(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && clip.assetId)
            clips.append(&clip);
    return clips;
}

} // namespace

AIEditResult duplicateClips(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    QSet<QString> seen;
    QList<const Clip*> duplicates;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (ClipKind::isGap(clip.type))
            continue;
        // A 48-frame clip of asset "a1" gets the key "a1:48". The clip's place within its source
        // is not part of the key, so two different stretches of one asset with equal lengths count
        // as duplicates.
        const QString key = clip.assetId.value_or(clip.name) + u':' + QString::number(clip.durationFrames);
        // The first clip with a key is never flagged, so three alike give two markers.
        if (seen.contains(key))
            duplicates.append(&clip);
        else
            seen.insert(key);
    }
    if (duplicates.isEmpty())
        return AgentResults::success(intent.humanReadableName, QStringLiteral("No duplicate clips detected."));
    const qint64 length = standardDuration(timeline);
    QList<Clip> markers;
    for (const Clip* clip : duplicates)
        markers.append(markerClip(QStringLiteral("Duplicate"), clip->timelineStartFrame, length, 3, clip->id,
                                  QStringLiteral("warning-duplicate")));
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Flagged "), u"duplicate clip",
                        QStringLiteral("."));
}

AIEditResult lowQualityClips(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent, double threshold)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph)
        return noData(intent, noAnalysis());
    // One value for the whole cut, scaled per clip by the shot's confidence. Audio 0.8 and colour
    // 0.6 give 0.7; a shot with confidence 0.5 brings its clip to 0.35, which a threshold of 0.4
    // flags. A clip without a shot is judged on the 0.7 alone.
    const double base = (graph->quality.audioScore + graph->quality.colorScore) * 0.5;
    const ShotOfClip shots(graph->shots);
    const qint64 length = standardDuration(timeline);
    QList<Clip> markers;
    for (const Clip* clip : clipsWithMedia(timeline)) {
        const PerceptionShot* shot = shots.of(*clip);
        const double score = shot ? base * shot->confidence : base;
        if (score < threshold)
            markers.append(markerClip(QStringLiteral("Low Quality"), clip->timelineStartFrame, length, 3, clip->id,
                                      QStringLiteral("warning-quality")));
    }
    // The percentage is cut, not rounded: a threshold of 0.355 reads 35%.
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Flagged "), u"low-quality clip",
                        QStringLiteral(" (avg score < ") + QString::number(AgentChecks::truncated(threshold * 100))
                            + QStringLiteral("%)."));
}

AIEditResult continuity(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const auto& graph = store.analysis().perceptionGraph();
    if (!graph)
        return noData(intent, noAnalysis());
    const ShotOfClip shots(graph->shots);
    const qint64 length = standardDuration(timeline);
    const QList<const Clip*> clips = clipsWithMedia(timeline);
    QList<Clip> markers;
    // Compares each clip with the next one that has media, so two clips on either side of a gap
    // still count as neighbours. With fewer than two clips the loop does not run.
    for (qsizetype i = 0; i + 1 < clips.size(); ++i) {
        const PerceptionShot* a = shots.of(*clips[i]);
        const PerceptionShot* b = shots.of(*clips[i + 1]);
        // 0.7 stands in for a clip without a shot: beside it, a confidence of 0.35 is flagged and
        // 0.5 is not. Two clips without shots never differ.
        const double confidenceA = a ? a->confidence : 0.7;
        const double confidenceB = b ? b->confidence : 0.7;
        const bool tagsChange =
            a && b && !a->tags.isEmpty() && !b->tags.isEmpty() && a->tags.first() != b->tags.first();
        // The marker goes on the later clip of the pair, and there is one marker even when both
        // conditions hold.
        if (std::abs(confidenceA - confidenceB) > 0.3 || tagsChange)
            markers.append(markerClip(QStringLiteral("Continuity Jump"), clips[i + 1]->timelineStartFrame, length, 3,
                                      clips[i + 1]->id, QStringLiteral("warning-continuity")));
    }
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Found "), u"continuity issue",
                        QStringLiteral("."));
}

AIEditResult exportReadiness(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    // The frame is kept apart from the clip because a poor-audio marker sits at the start of the
    // shot, which can lie well inside the clip it is parented to.
    struct Issue {
        qint64 frame;
        QString label;
        QString clipID;
    };
    // Clips and gaps are walked in separate passes so that all short clips come before all gaps in
    // the list. The limits are inclusive: 11 frames is too short and 12 is not, while a gap counts
    // from 6.
    QList<Issue> issues;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && clip.durationFrames <= 11)
            issues.append({clip.timelineStartFrame, QStringLiteral("Too short"), clip.id});
    for (const Clip& clip : timeline.primaryStoryline)
        if (ClipKind::isGap(clip.type) && clip.durationFrames >= 6)
            issues.append({clip.timelineStartFrame,
                           QStringLiteral("Gap ") + QString::number(clip.durationFrames) + u'f', clip.id});
    const auto& graph = store.analysis().perceptionGraph();
    if (graph && graph->quality.audioScore < 0.3) {
        QList<const Clip*> clips;
        // `clips` and `covering` are filled in step, because the index found in one is used to
        // read the other.
        FirstOverlap covering;
        for (const Clip& clip : timeline.primaryStoryline) {
            if (ClipKind::isGap(clip.type))
                continue;
            clips.append(&clip);
            covering.add(clip.timelineStartFrame, frames::plus(clip.timelineStartFrame, clip.durationFrames));
        }
        for (const PerceptionShot& shot : graph->shots) {
            // Written as a negated "less than" so that a confidence that is not a number is passed
            // over and not flagged.
            if (!(shot.confidence < 0.4))
                continue;
            // A one-frame range asks which clip covers the shot's first frame. A shot that starts
            // in a gap finds none and adds no issue.
            const qsizetype i = covering.first(shot.startFrame, frames::plus(shot.startFrame, 1));
            if (i >= 0)
                issues.append({shot.startFrame, QStringLiteral("Poor audio"), clips[i]->id});
        }
    }
    if (issues.isEmpty())
        return AgentResults::success(intent.humanReadableName,
                                     QStringLiteral("Export readiness: no critical issues found."));
    const qint64 length = standardDuration(timeline);
    QList<Clip> markers;
    markers.reserve(issues.size());
    for (const Issue& issue : issues)
        markers.append(markerClip(issue.label, issue.frame, length, 3, issue.clipID, QStringLiteral("export-issue")));
    return addAndReport(store, timeline, markers, intent, QStringLiteral("Found "), u"export issue",
                        QStringLiteral(". Review flagged clips before export."));
}

} // namespace oryn::AgentClipHealth
