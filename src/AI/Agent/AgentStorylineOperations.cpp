#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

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

/// Whether each clip starts at or after the one before it.
bool orderedByStart(const ClipList& clips)
{
    return std::is_sorted(clips.cbegin(), clips.cend(),
                          [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

/// The last non-gap storyline clip that starts before `gap`.
const Clip* clipBefore(const Timeline& timeline, const Clip& gap)
{
    const Clip* found = nullptr;
    for (const Clip& clip : timeline.primaryStoryline)
        if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame < gap.timelineStartFrame)
            found = &clip;
    return found;
}

/// The generator and effect that fill a gap in `mode`; none when nothing can (a
/// held frame with no clip before the gap, which `clipBeforeGap` gives).
std::optional<std::pair<QString, std::optional<Effect>>> filling(AIIntentGapFillMode mode,
                                                                 const std::function<const Clip*()>& clipBeforeGap)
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
    const Clip* source = clipBeforeGap();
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
        if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame + kCutMargin < frame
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

/// Cuts at `cuts` one at a time, each on the storyline the earlier ones left: the
/// ids of the clips cut, in order.
QList<QString> splitOneByOne(EditorStore& store, const QList<qint64>& cuts, const QSet<QString>& kept)
{
    QList<QString> affected;
    for (const qint64 frame : cuts) {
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
    return affected;
}

/// Whether splitAtCuts gives what splitOneByOne would: storyline clips in order
/// that do not overlap (one clip holds a frame), none sharing an id with another clip.
bool cutsInOnePass(const Timeline& timeline)
{
    QSet<QString> ids;
    const ClipList& storyline = timeline.primaryStoryline;
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        const Clip& clip = storyline.at(i);
        if (i > 0
            && clip.timelineStartFrame < storyline.at(i - 1).timelineStartFrame + storyline.at(i - 1).durationFrames)
            return false;
        if (clip.durationFrames < 0 || ids.contains(clip.id))
            return false;
        ids.insert(clip.id);
    }
    return std::none_of(timeline.connectedClips.cbegin(), timeline.connectedClips.cend(),
                        [&](const Clip& clip) { return ids.contains(clip.id); });
}

/// Splits the storyline at each of `cuts` (in ascending order) as splitOneByOne
/// would, walking clips and cuts together once: the ids of the clips cut, in order.
/// The connected clips of a clip cut go with the part they sit on.
QList<QString> splitAtCuts(Timeline& timeline, const QList<qint64>& cuts, const QSet<QString>& kept)
{
    QList<QString> affected;
    // Of each clip cut: the parts' starts and ids, in order (the first part keeps the id).
    QHash<QString, QList<std::pair<qint64, QString>>> parts;
    ClipList storyline;
    storyline.reserve(timeline.primaryStoryline.size() + cuts.size());
    qsizetype next = 0;
    for (const Clip& clip : std::as_const(timeline.primaryStoryline)) {
        Clip part = clip;
        const bool cuttable = !ClipKind::isGap(part.type) && !kept.contains(part.id);
        while (cuttable && next < cuts.size()
               && cuts.at(next) < part.timelineStartFrame + part.durationFrames - kCutMargin) {
            const qint64 frame = cuts.at(next++);
            if (frame <= part.timelineStartFrame + kCutMargin)
                continue;
            const qint64 offset = frame - part.timelineStartFrame;
            Clip left = part;
            Clip right = TimelineEngine::cutOffRight(left, offset);
            affected.append(part.id);
            parts[clip.id].append({frame, right.id});
            storyline.append(std::move(left));
            part = std::move(right);
        }
        storyline.append(std::move(part));
    }
    timeline.primaryStoryline = std::move(storyline);
    // A child stays on the original part when it sits before the first cut, else on
    // the part of the last cut at or before it.
    for (qsizetype i = 0; i < timeline.connectedClips.size() && !parts.isEmpty(); ++i) {
        const Clip& child = std::as_const(timeline.connectedClips).at(i);
        if (!child.parentClipId)
            continue;
        const auto cut = parts.constFind(*child.parentClipId);
        if (cut == parts.constEnd())
            continue;
        const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
        const auto after = std::upper_bound(cut->cbegin(), cut->cend(), anchor,
                                            [](qint64 a, const std::pair<qint64, QString>& p) { return a < p.first; });
        if (after != cut->cbegin())
            timeline.connectedClips[i].parentClipId = (after - 1)->second;
    }
    return affected;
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
            if (ClipKind::isGap(clip.type))
                gaps.append(&clip);
        if (gaps.isEmpty())
            return success(name, QStringLiteral("No gaps found in timeline; nothing was changed."));
        const auto current = store.currentTimeline();
        if (!current)
            return success(name,
                           QStringLiteral("Filled ") + CountText::of(0, u"gap") + QStringLiteral(" with ")
                               + rawValue(mode) + QStringLiteral("."));

        // Every gap is filled in one working copy, each found through one index
        // (the first storyline clip of its id, as a replacement one at a time finds it).
        Timeline after = *current;
        QHash<QString, qsizetype> at;
        for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i)
            if (const QString& id = std::as_const(after.primaryStoryline).at(i).id; !at.contains(id))
                at.insert(id, i);
        const bool ordered = orderedByStart(timeline.primaryStoryline);
        const Clip* lastBefore = nullptr;
        qsizetype scanned = 0;
        QList<QString> affected;
        for (const Clip* gap : std::as_const(gaps)) {
            if (respect && isProtected(*gap))
                continue;
            // The clip a held frame holds: on a storyline in order, found walking it once.
            for (; ordered && scanned < timeline.primaryStoryline.size()
                 && timeline.primaryStoryline.at(scanned).timelineStartFrame < gap->timelineStartFrame;
                 ++scanned)
                if (!ClipKind::isGap(timeline.primaryStoryline.at(scanned).type))
                    lastBefore = &timeline.primaryStoryline.at(scanned);
            const auto fill = filling(mode, [&] { return ordered ? lastBefore : clipBefore(timeline, *gap); });
            const auto found = at.constFind(gap->id);
            if (!fill || found == at.constEnd())
                continue;
            Clip& clip = after.primaryStoryline[*found];
            clip.type = NLEClipType::generator;
            clip.name = fill->first;
            if (fill->second)
                clip.editDetails().effects.append(*fill->second);
            affected.append(gap->id);
        }
        if (affected.isEmpty())
            return success(name,
                           QStringLiteral("No gap could be filled with ") + rawValue(mode)
                               + QStringLiteral("; nothing was changed."));
        store.beginTransaction();
        store.execute(
            std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Replace Gap"), *current, after, false));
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
            if (const auto current = store.currentTimeline(); current && cutsInOnePass(*current)) {
                Timeline after = *current;
                affected = splitAtCuts(after, cuts, kept);
                if (!affected.isEmpty())
                    store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Split Clip"),
                                                                                  *current, after, false));
            } else {
                affected = splitOneByOne(store, cuts, kept);
            }
            if (affected.isEmpty()) {
                // Nothing was split: no step is recorded, and the answer says so.
                store.rollbackTransaction();
                return success(QStringLiteral("Beat Sync Cuts"),
                               QStringLiteral("No beat at ") + QString::number(qint64(tempo)) + QStringLiteral(" BPM (")
                                   + rawValue(subdivision) + QStringLiteral(") falls more than ")
                                   + CountText::of(kCutMargin, u"frame") + QStringLiteral(" inside a clip")
                                   + (kept.isEmpty() ? QString() : QStringLiteral(" that is not protected"))
                                   + QStringLiteral("; nothing was changed."));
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
