/*
 * Builds several rough-cut proposals from one clip list by scoring the clips once and then filling
 * each proposal greedily from the same ranking. The scorer prepares the perception graph's beats
 * and words up front, so a pass over many clips sorts them at most once. Each proposal walks the
 * ranking from the top until its target length is reached, so a longer one begins with the same
 * clips as a shorter one. The chosen clips stay in score order, not in timeline order.
 */
#include "Core/Engine/Analysis/RoughCutEngine.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn::RoughCutEngine {

namespace {

struct StrategyFacts {
    double firstSeconds;
    double lastSeconds;
    const char* sentence;
};

StrategyFacts factsOf(RoughCutStrategy strategy)
{
    switch (strategy) {
    case RoughCutStrategy::tightSocial: return {15, 60, "High-energy cuts, best moments, hook in first 3s"};
    case RoughCutStrategy::documentary: return {120, 300, "Paced storytelling, b-roll coverage, interview anchors"};
    case RoughCutStrategy::narrative: return {60, 240, "3-act structure, dialogue-led, emotional beats"};
    case RoughCutStrategy::highlight: return {30, 120, "Peak moments, music-synced, montage rhythm"};
    case RoughCutStrategy::fullForm: return {180, 900, "Comprehensive coverage, all key sequences"};
    }
    // Reached only for a value outside the enumerators above; both targets are then zero and no
    // clip is picked.
    return {0, 0, ""};
}

bool hasRole(const Clip& clip, const char* role)
{
    return clip.details().semanticRole == QString::fromLatin1(role);
}

/// What scores a clip, read from the graph once for a whole pass over the clips:
/// the shots, and the beat frames and the words' starts in frame order (whether
/// any lies inside a clip does not depend on their order in the graph).
class ClipScorer {
public:
    explicit ClipScorer(const std::optional<PerceptionGraph>& graph)
        : m_shots(graph)
        , m_hasGraph(graph.has_value())
    {
        if (!graph)
            return;
        m_beats.reserve(graph->beats.size());
        for (const PerceptionBeat& b : graph->beats)
            m_beats.append(b.frame);
        sortIfNeeded(m_beats);
        // Without speakers the word list stays empty, so the speech bonus is not given even if the
        // transcript has words.
        if (!graph->speakers.isEmpty()) {
            m_wordStarts.reserve(graph->transcriptWords.size());
            for (const TranscriptWord& w : graph->transcriptWords)
                m_wordStarts.append(w.startFrame);
            sortIfNeeded(m_wordStarts);
        }
    }

    // A shot confidence of 0.8 with a beat, a word start and the dialogue role sums to 1.2 and is
    // returned as 1.0; a b-roll clip without a graph gets 0.5 − 0.05 = 0.45.
    double score(const Clip& clip) const
    {
        const qint64 start = clip.timelineStartFrame;
        const qint64 end = clip.timelineStartFrame + clip.durationFrames;
        double score = 0.5;
        if (m_hasGraph) {
            // The shot's confidence replaces the 0.5 base instead of adding to it; with no
            // overlapping shot the base stays.
            if (const PerceptionShot* shot = m_shots.first(start, end))
                score = shot->confidence;
            if (anyWithin(m_beats, start, end))
                score += 0.1;
            if (anyWithin(m_wordStarts, start, end))
                score += 0.2;
        }
        if (hasRole(clip, "dialogue"))
            score += 0.1;
        else if (hasRole(clip, "broll"))
            score -= 0.05;
        return std::min(score, 1.0);
    }

private:
    static void sortIfNeeded(QList<qint64>& frames)
    {
        if (!std::is_sorted(frames.cbegin(), frames.cend()))
            std::sort(frames.begin(), frames.end());
    }
    // Whether a frame of the sorted list lies in [start, end).
    static bool anyWithin(const QList<qint64>& sorted, qint64 start, qint64 end)
    {
        // The first frame at or after start decides: with beats 10, 50 and 90, the range [40, 50)
        // finds 50 and fails, while [40, 51) succeeds. The binary search relies on the order set
        // up in the constructor.
        const auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), start);
        return it != sorted.cend() && *it < end;
    }

    ShotsOverlapping m_shots;
    bool m_hasGraph;
    QList<qint64> m_beats;
    QList<qint64> m_wordStarts;
};

} // namespace

double clipScore(const Clip& clip, const std::optional<PerceptionGraph>& graph)
{
    return ClipScorer(graph).score(clip);
}

QString buildRationale(const QList<Clip>& chosen, RoughCutStrategy strategy)
{
    const auto count = [&](const char* role) {
        return std::count_if(chosen.begin(), chosen.end(), [&](const Clip& c) { return hasRole(c, role); });
    };
    return QStringLiteral("%1 selected: %2 dialogue, %3 b-roll. %4.")
        .arg(CountText::of(chosen.size(), u"clip"))
        .arg(count("dialogue"))
        .arg(count("broll"))
        .arg(QString::fromUtf8(factsOf(strategy).sentence));
}

QList<RoughCutVariant> generateVariants(RoughCutStrategy strategy, const QList<Clip>& clips,
                                        const std::optional<PerceptionGraph>& graph, double frameRate, int count)
{
    QList<RoughCutVariant> variants;
    // An infinite or NaN rate could not be converted to the whole frame counts below.
    if (count <= 0 || !std::isfinite(frameRate))
        return variants;
    QList<std::pair<double, const Clip*>> ranked;
    const ClipScorer scorer(graph);
    for (const Clip& clip : clips)
        ranked.append({scorer.score(clip), &clip});
    // Stable, so clips of equal score keep their input order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const StrategyFacts facts = factsOf(strategy);
    const qint64 shortest = qint64(frameRate * 0.5);
    const QString raw = rawValue(strategy);
    const QString firstWord = raw.section(QLatin1Char(' '), 0, 0);
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 over the variants; a single variant gets 0, as the max keeps the
        // divisor from being zero. For tightSocial at 30 fps and three variants the targets are
        // 450, 1125 and 1800 frames.
        const double t = double(i) / double(std::max(count - 1, 1));
        const qint64 target = qint64(frameRate * (facts.firstSeconds + t * (facts.lastSeconds - facts.firstSeconds)));
        QList<Clip> chosen;
        qint64 total = 0;
        for (const auto& [score, clip] : ranked) {
            // Tested before a clip is added, so the last one may overshoot: a target of 450 with
            // clips of 300 and 400 frames gives 700. If the usable clips run out first, the total
            // stays below the target.
            if (total >= target)
                break;
            if (clip->durationFrames < shortest || ClipKind::isGap(clip->type))
                continue;
            chosen.append(*clip);
            total += clip->durationFrames;
        }
        RoughCutVariant variant;
        variant.id = newUuidString();
        variant.name = firstWord + QStringLiteral(" v%1").arg(i + 1);
        variant.strategy = strategy;
        for (const Clip& clip : chosen)
            variant.selectedClipIDs.append(clip.id);
        variant.estimatedDurationFrames = total;
        // Grows with the variant's position and the share of the input it uses, gaps included in
        // the divisor: the third variant with 5 of 10 clips gets 0.55 + 0.2 + 0.1 = 0.85.
        variant.qualityScore =
            std::min(1.0, 0.55 + 0.1 * i + 0.2 * double(chosen.size()) / double(std::max<qsizetype>(clips.size(), 1)));
        variant.rationale = buildRationale(chosen, strategy);
        variant.createdAt = QDateTime::currentDateTimeUtc();
        variants.append(variant);
    }
    return variants;
}

} // namespace oryn::RoughCutEngine
