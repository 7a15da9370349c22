#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// Reworking the storyline in place: every gap becomes a generator clip, and the
// storyline is cut on a regular beat grid. Both read the store's timeline as it
// is after each change, and count only what the store changed.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

/// A cut is made only this many frames inside a clip, at both ends.
constexpr qint64 kCutMargin = 10;
/// The most cuts one run may ask for: each is a step on a growing storyline.
constexpr qint64 kMaxBeatCuts = 20'000;

/// Whether the storyline clip of `id` on the store's timeline is a generator now.
bool isGeneratorNow(const EditorStore& store, const QString& id)
{
    const auto current = store.currentTimeline();
    if (!current)
        return false;
    return std::any_of(current->primaryStoryline.cbegin(), current->primaryStoryline.cend(),
                       [&](const Clip& clip) { return clip.id == id && clip.type == NLEClipType::generator; });
}

/// The last non-gap storyline clip that starts before `gap`.
const Clip* clipBefore(const Timeline& timeline, const Clip& gap)
{
    const Clip* found = nullptr;
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.type != NLEClipType::gap && clip.timelineStartFrame < gap.timelineStartFrame)
            found = &clip;
    return found;
}

/// The generator and effect that fill `gap` in `mode`; none when nothing can
/// (a held frame with no clip before the gap).
std::optional<std::pair<QString, std::optional<Effect>>> filling(AIIntentGapFillMode mode, const Timeline& timeline,
                                                                 const Clip& gap)
{
    switch (mode) {
    case AIIntentGapFillMode::black: return std::pair{QStringLiteral("black"), std::optional<Effect>()};
    case AIIntentGapFillMode::slug: return std::pair{QStringLiteral("slug"), std::optional<Effect>()};
    case AIIntentGapFillMode::customColor:
        return std::pair{QStringLiteral("custom_color"),
                         std::optional<Effect>(AgentEffects::record(
                             EffectTypeName::colorFill,
                             {{QStringLiteral("color"), CodableValue(QStringLiteral("#1c1c1e"))},
                              {QStringLiteral("_name"), CodableValue(QStringLiteral("Color Fill"))},
                              {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}}))};
    case AIIntentGapFillMode::freezeFrame: break;
    }
    const Clip* source = clipBefore(timeline, gap);
    if (!source)
        return std::nullopt;
    return std::pair{QStringLiteral("freeze"),
                     std::optional<Effect>(AgentEffects::record(
                         EffectTypeName::freezeFrame,
                         {{QStringLiteral("sourceClipID"), CodableValue(source->id)},
                          {QStringLiteral("sourceFrame"), CodableValue(source->sourceOutFrame - 1)},
                          {QStringLiteral("_name"), CodableValue(QStringLiteral("Freeze Fill"))},
                          {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}}))};
}

double beatsPerStep(BeatSubdivision subdivision)
{
    switch (subdivision) {
    case BeatSubdivision::quarter: return 1;
    case BeatSubdivision::eighth: return 0.5;
    case BeatSubdivision::sixteenth: return 0.25;
    case BeatSubdivision::triplet: break;
    }
    return 1.0 / 3.0;
}

/// The storyline clip on the store's timeline now that holds `frame` with room
/// to spare on both sides.
const Clip* clipHolding(const Timeline& timeline, qint64 frame)
{
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.type != NLEClipType::gap && clip.timelineStartFrame + kCutMargin < frame
            && frame < clip.timelineStartFrame + clip.durationFrames - kCutMargin)
            return &clip;
    return nullptr;
}

/// The cut frames of a grid at `tempo` beats per minute, `subdivision` apart, over
/// `durationFrames` at `fps`: truncated frames of 0, step, 2 × step, … while the
/// time is before the end. None when the grid would hold more than `limit` cuts.
std::optional<QList<qint64>> beatCutFrames(double fps, qint64 durationFrames, double tempo, BeatSubdivision subdivision,
                                           qint64 limit)
{
    const double step = 60.0 / tempo * beatsPerStep(subdivision);
    const double seconds = double(durationFrames) / fps;
    QList<qint64> frames;
    if (!(seconds > 0))
        return frames;
    if (seconds / step > double(limit))
        return std::nullopt;
    for (double t = 0; t < seconds; t += step)
        frames.append(qint64(fps * t));
    return frames;
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::FillGaps& edit, const AgentRequest& request)
{
    const AIIntentGapFillMode mode = edit.mode;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([mode, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QString name = QStringLiteral("Fill Gaps");
        QList<const Clip*> gaps;
        for (const Clip& clip : timeline.primaryStoryline)
            if (clip.type == NLEClipType::gap)
                gaps.append(&clip);
        if (gaps.isEmpty())
            return success(name, QStringLiteral("No gaps found in timeline; nothing was changed."));

        QList<QString> affected;
        store.beginTransaction();
        for (const Clip* gap : std::as_const(gaps)) {
            if (respect && isProtected(*gap))
                continue;
            const auto fill = filling(mode, timeline, *gap);
            if (!fill)
                continue;
            store.replaceGapWithGenerator(gap->id, fill->first, fill->second);
            // Counted only when the gap is still there to fill.
            if (isGeneratorNow(store, gap->id))
                affected.append(gap->id);
        }
        store.commitTransaction(QStringLiteral("Edit"), false);
        return success(name,
                       QStringLiteral("Filled ") + CountText::of(affected.size(), u"gap") + QStringLiteral(" with ")
                           + rawValue(mode) + QStringLiteral("."),
                       affected);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::BeatSyncCuts& edit, const AgentRequest& request)
{
    const BeatSubdivision subdivision = edit.subdivision;
    const bool respect = request.intent.respectProtectedRegions;
    const double cutsPerMinute = LearningModuleStore::shared().resolveThresholds().cutsPerMinute;
    const double rate = fps(request.timeline);
    const qint64 duration = request.timeline.durationFrames;
    return AgentResults::afterGraph(request, true, [=](const PerceptionGraph& graph) -> AgentApply {
        // A tempo from the thresholds that is not a number counts as the slowest.
        const double fromThresholds = std::isfinite(cutsPerMinute) ? std::max(2 * cutsPerMinute, 1.0) : 1.0;
        const double tempo = graph.shots.isEmpty() ? fromThresholds : 120.0;
        const auto frames = beatCutFrames(rate, duration, tempo, subdivision, kMaxBeatCuts);
        if (!frames)
            return [](EditorStore&, const Timeline&) {
                return failure(QStringLiteral("The beat grid would make more than ")
                                   + CountText::of(kMaxBeatCuts, u"cut")
                                   + QStringLiteral("; choose a longer subdivision."),
                               QStringLiteral("Beat Sync Cuts"));
            };
        const QList<qint64> cuts = *frames;
        return [cuts, tempo, subdivision, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
            QSet<QString> kept;
            if (respect)
                for (const Clip& clip : timeline.primaryStoryline)
                    if (isProtected(clip))
                        kept.insert(clip.id);
            QList<QString> affected;
            store.beginTransaction();
            for (const qint64 frame : cuts) {
                // The storyline as the earlier cuts of this run left it.
                const auto current = store.currentTimeline();
                if (!current)
                    break;
                const Clip* clip = clipHolding(*current, frame);
                if (!clip || kept.contains(clip->id))
                    continue;
                const QString id = clip->id;
                const qsizetype before = current->primaryStoryline.size();
                store.splitClip(id, frame);
                const auto after = store.currentTimeline();
                if (after && after->primaryStoryline.size() > before)
                    affected.append(id);
            }
            store.commitTransaction(QStringLiteral("Edit"), false);
            return success(QStringLiteral("Beat Sync Cuts"),
                           QStringLiteral("Created ") + CountText::of(affected.size(), u"beat-synced cut")
                               + QStringLiteral(" at ") + QString::number(qint64(tempo)) + QStringLiteral(" BPM (")
                               + rawValue(subdivision) + QStringLiteral(")."),
                           affected);
        };
    });
}

} // namespace oryn
