/*
 * Reads a cut as a story by giving each shot a beat, then looks for missing beats and flow
 * problems and scores the result. analyzeNarrative runs these stages in a fixed order, since each
 * one reads the members stored by those before it. Beats come from fixed rules over a shot's
 * position, the nearest tension score, motion, subject density and lip sync; gaps and minimum
 * lengths come from the constant tables. The signals of a run go out stage by stage, while
 * adoptStateOf takes over finished results from another engine.
 */
#include "AI/Director/NarrativeIntelligenceEngine.h"

#include "AI/Director/DirectorShots.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using Function = NarrativeFunction;
using Severity = NarrativeGap::GapSeverity;
using IssueType = NarrativeFlowIssue::FlowIssueType;

// The reason points to a string literal, so copies stay valid without owning the text.
struct Classification {
    Function function;
    const char* reason;
    double confidence;
};

// Every comparison is strict, and one with a value that is not a number is false,
// so such a shot falls through to the later rules.
Classification classify(const PerceptionShot& shot, double p, double t)
{
    // `p` is the shot's start as a fraction of the running time and `t` the tension near it. The
    // first matching rule wins, so the order of the rules is part of the result: a speaking shot
    // at 0.05 with density 0.7 is a hook, although it fits the premise too.
    const double motion = shot.motionLevel;
    const double density = shot.subjectDensity;
    const bool speaking = shot.lipSyncFlag == PerceptionLipSyncFlag::ok;
    if (p < 0.08 && (motion > 0.4 || density > 0.6))
        return {Function::hook, "High-energy opening with strong subject presence", 0.8};
    if (p < 0.2 && speaking && density > 0.5)
        return {Function::premise, "Creator speaking to camera — establishing the topic", 0.7};
    if (p < 0.3 && density < 0.4)
        return {Function::context, "Low subject density suggests supporting context/B-roll", 0.6};
    // Must stand before escalation, which would also take a shot at 0.6 with tension 0.8.
    if (t > 0.7 && p > 0.5 && motion > 0.5)
        return {Function::climax, "Peak tension combined with high visual energy", 0.75};
    if (p > 0.3 && p < 0.75 && t > 0.5)
        return {Function::escalation, "Rising tension in the middle act", 0.6};
    // Sees only what escalation left: tension above 0.4 up to 0.5, or a position from 0.15 to 0.3.
    if (p > 0.15 && p < 0.55 && t > 0.4)
        return {Function::complication, "Moderate tension rise — potential story complication", 0.55};
    // Takes late shots of low tension first, so a speaker near the end becomes a call to action
    // only when tension is not below 0.4.
    if (p > 0.75 && t < 0.4)
        return {Function::resolution, "Late-stage with decreasing tension — story resolving", 0.7};
    if (p > 0.85 && speaking && density > 0.6)
        return {Function::callToAction, "Creator speaking directly to camera near the end", 0.65};
    if (p > 0.92)
        return {Function::outro, "Final segment of the video", 0.7};
    // Catches shots that no rule fits, such as one at 0.5 with tension 0.3 and density 0.5, with
    // the lowest confidence of all.
    return {Function::escalation, "Mid-video content — classified as development/escalation", 0.4};
}

struct GapRow {
    Function function;
    double lower, upper;
    Severity severity;
    bool autoFix;
    const char* suggestion;
};

// One row per beat, in story order. The bounds are only copied into the gap as advice; they are
// not used to decide whether a beat is present. Severity feeds the score, so changing it here
// shifts the results.
constexpr GapRow kGapRows[] = {
    {Function::hook, 0, 0.08, Severity::critical, true,
     "Add a strong opening — the first 5 seconds should immediately grab attention with a question, bold "
     "statement, or visual surprise"},
    {Function::premise, 0.05, 0.2, Severity::critical, false,
     "Establish the topic within the first 20% — tell viewers what they will get from watching"},
    {Function::context, 0.1, 0.3, Severity::important, false,
     "Add background information — why does this topic matter? Set the scene."},
    {Function::complication, 0.2, 0.5, Severity::important, false,
     "Every good story needs a problem or challenge — introduce a complication to create narrative tension"},
    {Function::escalation, 0.4, 0.7, Severity::important, false,
     "Build towards the payoff — gradually increase stakes, add new information, or deepen the investigation"},
    {Function::climax, 0.6, 0.85, Severity::critical, false,
     "Missing the peak moment — add a clear high point where the main question is answered or the biggest "
     "reveal occurs"},
    {Function::resolution, 0.75, 0.95, Severity::critical, false,
     "Wrap up the narrative — show the result, summarize the key takeaway, provide closure"},
    {Function::callToAction, 0.85, 0.98, Severity::important, true,
     "Add a call to action — tell viewers what to do next (subscribe, comment, try something)"},
    {Function::outro, 0.9, 1.0, Severity::important, false, "Consider adding a brief end card or farewell segment"},
};

struct MinimumLength {
    Function function;
    int seconds;
};

// Beats not listed here have no minimum length.
constexpr MinimumLength kMinimumLengths[] = {
    {Function::hook, 3}, {Function::premise, 5}, {Function::climax, 10}, {Function::resolution, 5}};

/// The tension of the score starting nearest to `frame` (the earlier one on a tie);
/// 0.5 without scores.
double tensionNear(const QList<PerceptionTensionScore>& sorted, qint64 frame)
{
    // The neutral 0.5 meets neither the climax and escalation limits nor the one for resolution. A
    // cut without scores therefore always reports climax and resolution as gaps.
    if (sorted.isEmpty())
        return 0.5;
    const auto byStart = [](const PerceptionTensionScore& s, qint64 f) { return s.startFrame < f; };
    // Needs the scores sorted by start. It finds the first score at or after the frame, so an
    // exact match lands here.
    const auto after = std::lower_bound(sorted.cbegin(), sorted.cend(), frame, byStart);
    // Subtracting as doubles avoids integer overflow for frames far apart.
    const auto distance = [frame](const PerceptionTensionScore& s) {
        return std::abs(static_cast<double>(s.startFrame) - static_cast<double>(frame));
    };
    if (after == sorted.cbegin())
        return after->tension;
    // The first of the scores sharing the nearest earlier start: the earliest wins ties.
    const auto before = std::lower_bound(sorted.cbegin(), after, std::prev(after)->startFrame, byStart);
    // The end check must come first, as `after` may not be read there. With scores at 0 and 100,
    // frame 50 takes the earlier one and frame 60 the later.
    if (after == sorted.cend() || distance(*before) <= distance(*after))
        return before->tension;
    return after->tension;
}

// Makes three passes, so issues are grouped by kind and not sorted by time. Segments must come in
// timeline order, as the first and last passes compare neighbours or predecessors.
QList<NarrativeFlowIssue> flowIssuesOf(const QList<NarrativeSegment>& segments, double fps)
{
    QList<NarrativeFlowIssue> issues;
    const auto issue = [&](IssueType type, qint64 start, qint64 end, const QString& description,
                           const char* suggestion) {
        issues.append({QUuid::createUuid(), type, start, end, description, QString::fromUtf8(suggestion)});
    };

    int highest = -1;
    for (const auto& segment : segments) {
        const int index = storyIndex(segment.function);
        // Compared with the furthest beat so far, not the previous one: after hook and climax, a
        // premise and a context are both reported. Repeating the furthest beat is fine.
        if (index < highest)
            issue(IssueType::outOfOrder, segment.startFrame, segment.endFrame,
                  segment.label + QStringLiteral(" appears after a later narrative element"),
                  "Consider moving this segment earlier in the timeline to follow natural story flow");
        highest = std::max(highest, index);
    }

    // Adds up all segments of a beat, even scattered ones. Hooks of 45 and 30 frames at 30 fps
    // make 2.5 s, below the 3 s minimum; the issue then spans from the first to the last,
    // including whatever lies between.
    for (const auto& minimum : kMinimumLengths) {
        const NarrativeSegment* first = nullptr;
        const NarrativeSegment* last = nullptr;
        double frames = 0;
        for (const auto& segment : segments) {
            if (segment.function != minimum.function)
                continue;
            first = first ? first : &segment;
            last = &segment;
            frames += static_cast<double>(segment.endFrame) - static_cast<double>(segment.startFrame);
        }
        // A missing beat is reported as a gap, not as too brief. The negated test also turns away
        // a rate that is not a number.
        if (!first || !(fps > 0))
            continue;
        const double seconds = frames / fps;
        if (std::isfinite(seconds) && seconds < minimum.seconds)
            issue(IssueType::tooBrief, first->startFrame, last->endFrame,
                  displayLabel(minimum.function) + QStringLiteral(" is only ") + DirectorShots::fixed(seconds, 1)
                      + QStringLiteral("s — should be at least ") + QString::number(minimum.seconds)
                      + QStringLiteral("s"),
                  "Expand this section with additional footage or slower pacing");
    }

    for (qsizetype i = 1; i < segments.size(); ++i) {
        const auto& previous = segments[i - 1];
        const auto& next = segments[i];
        if (previous.function == next.function)
            continue;
        // Hook to context is two steps and passes; hook to complication is three and is reported.
        // Backward jumps count as well, so climax to hook yields this issue and an out-of-order
        // one, and both lower the score.
        if (std::abs(storyIndex(previous.function) - storyIndex(next.function)) >= 3)
            issue(IssueType::abruptShift, previous.endFrame, next.startFrame,
                  QStringLiteral("Abrupt jump from ") + previous.label + QStringLiteral(" to ") + next.label,
                  "Add a transitional bridge — B-roll, music shift, or title card to smooth the narrative jump");
    }
    return issues;
}

} // namespace

NarrativeIntelligenceEngine::NarrativeIntelligenceEngine(QObject* parent)
    : QObject(parent)
{
}

NarrativeIntelligenceEngine::~NarrativeIntelligenceEngine() = default;

NarrativeIntelligenceEngine& NarrativeIntelligenceEngine::shared()
{
    static NarrativeIntelligenceEngine engine;
    return engine;
}

// Repeated values are dropped, so clearing an empty error at the start of a run emits nothing.
void NarrativeIntelligenceEngine::setLastError(const QString& error)
{
    if (m_lastError == error)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

void NarrativeIntelligenceEngine::setIsAnalyzing(bool analyzing)
{
    if (m_isAnalyzing == analyzing)
        return;
    m_isAnalyzing = analyzing;
    Q_EMIT isAnalyzingChanged();
}

void NarrativeIntelligenceEngine::analyzeNarrative(const PerceptionGraph& graph, double fps)
{
    analyzeNarrative(graph, fps, std::nullopt);
}

// With no shots only the error changes in the end; segments, gaps, issues and score of the
// previous run remain.
void NarrativeIntelligenceEngine::analyzeNarrative(const PerceptionGraph& graph, double fps,
                                                   const std::optional<ChannelStyleProfile>& style)
{
    Q_UNUSED(style) // the story is read from the cut alone
    setLastError({});
    setIsAnalyzing(true);

    const QList<PerceptionShot> shots = DirectorShots::sortedByStart(graph.shots);
    if (shots.isEmpty()) {
        setLastError(QStringLiteral("No shots in timeline — add clips before running narrative analysis."));
        setIsAnalyzing(false);
        return;
    }
    const qint64 runningTime = DirectorShots::runningTime(shots);
    // At least 1, so a cut with no running time does not divide by zero. A shot starting at frame
    // 90 of 900 gets position 0.1.
    const double divisor = runningTime < 1 ? 1.0 : static_cast<double>(runningTime);

    QList<PerceptionTensionScore> scores = graph.tensionCurve.scores;
    // Stable, so scores sharing a start keep the graph's order and tensionNear can pick the first
    // of them.
    std::stable_sort(scores.begin(), scores.end(),
                     [](const auto& a, const auto& b) { return a.startFrame < b.startFrame; });

    // The record carries the rate it was read at; one that is not a number reads as 0.
    const double frameRate = std::isfinite(fps) ? fps : 0.0;
    QList<NarrativeSegment> segments;
    segments.reserve(shots.size());
    for (const auto& shot : shots) {
        const double tension = tensionNear(scores, shot.startFrame);
        const double position = static_cast<double>(shot.startFrame) / divisor;
        const Classification c = classify(shot, position, tension);
        // The id comes from the start frame, so it repeats between runs, and shots with the same
        // start share it.
        segments.append({QStringLiteral("narr_") + QString::number(shot.startFrame), shot.startFrame, shot.endFrame,
                         c.function, c.confidence, displayLabel(c.function), QString::fromUtf8(c.reason), frameRate});
    }
    m_segments = std::move(segments);
    Q_EMIT segmentsChanged();

    QList<NarrativeGap> gaps;
    for (const auto& row : kGapRows) {
        // One segment anywhere is enough, even outside the row's range.
        const bool present = std::any_of(m_segments.cbegin(), m_segments.cend(),
                                         [&](const NarrativeSegment& s) { return s.function == row.function; });
        if (!present)
            gaps.append({QUuid::createUuid(),
                         row.function,
                         {row.lower, row.upper},
                         row.severity,
                         QString::fromUtf8(row.suggestion),
                         row.autoFix});
    }
    m_gaps = std::move(gaps);
    Q_EMIT gapsChanged();

    // Gets the raw `fps`; a rate that is not a number, zero or negative only turns off the minimum
    // length check.
    m_flowIssues = flowIssuesOf(m_segments, fps);
    Q_EMIT flowIssuesChanged();

    const auto countOf = [this](Severity severity) {
        return static_cast<double>(std::count_if(m_gaps.cbegin(), m_gaps.cend(),
                                                 [severity](const NarrativeGap& g) { return g.severity == severity; }));
    };
    // One critical gap, two important ones and three issues give 1 - 0.25 - 0.24 = 0.51. Optional
    // gaps cost nothing.
    const double score = 1 - (0.15 * countOf(Severity::critical) + 0.05 * countOf(Severity::important))
        - 0.08 * static_cast<double>(m_flowIssues.size());
    // Many issues can push the sum below zero, so it is held between 0 and 1.
    m_narrativeScore = std::isnan(score) || score < 0 ? 0.0 : std::min(score, 1.0);
    Q_EMIT narrativeScoreChanged();
    setIsAnalyzing(false);
}

// The analyzing flag is not copied. Signals go out field by field, so a slot on segmentsChanged
// may still read the old gaps and score.
void NarrativeIntelligenceEngine::adoptStateOf(const NarrativeIntelligenceEngine& other)
{
    if (&other == this)
        return;
    if (m_segments != other.m_segments) {
        m_segments = other.m_segments;
        Q_EMIT segmentsChanged();
    }
    // Gaps and flow issues get fresh ids in every run, and the comparison includes them; non-empty
    // lists from a new run therefore differ and are announced even when their content is the same.
    if (m_gaps != other.m_gaps) {
        m_gaps = other.m_gaps;
        Q_EMIT gapsChanged();
    }
    if (m_flowIssues != other.m_flowIssues) {
        m_flowIssues = other.m_flowIssues;
        Q_EMIT flowIssuesChanged();
    }
    if (m_narrativeScore != other.m_narrativeScore) {
        m_narrativeScore = other.m_narrativeScore;
        Q_EMIT narrativeScoreChanged();
    }
    if (m_lastError != other.m_lastError) {
        m_lastError = other.m_lastError;
        Q_EMIT lastErrorChanged();
    }
}

} // namespace oryn
