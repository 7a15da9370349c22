/*
 * Applies an AI edit plan to a copy of a timeline and, separately, builds a short draft clip list
 * from the primary storyline. `apply` walks the operations in plan order and hands the ones it
 * carries out to `addAnnotation`, which appends clips and markers, or to `stampOnClips`, which
 * changes clips already there. Both work through one `PlanTarget`, so they share the copied
 * timeline, its clip index and the outcome's counters and lists. Sorting the markers and measuring
 * the new duration wait until the loop is over, and the status message comes last because it reads
 * the finished counts.
 */
#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"

#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TransitionChoice.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::InHousePlanEdits {

namespace {

// Far past any real timeline, far inside 64 bits after adding one length to another.
constexpr qint64 kMaxFrame = qint64(std::numeric_limits<qint32>::max());

// Both ends are included: 0 and 2147483647 pass, -1 does not. Start frames go through this check;
// durations are held only to the upper limit, because a short one is raised to one frame later.
bool usableFrame(qint64 frame)
{
    return frame >= 0 && frame <= kMaxFrame;
}

// Calls itself for nested objects and stops at the first NaN or infinity. Values that are not
// numbers pass, and so does an empty map.
bool finiteValues(const QMap<QString, CodableValue>& parameters)
{
    for (const CodableValue& value : parameters) {
        if (const double* d = value.asDouble(); d && !std::isfinite(*d))
            return false;
        if (const auto* object = value.asObject(); object && !finiteValues(*object))
            return false;
        if (const auto* array = value.asArray())
            for (const CodableValue& item : *array)
                if (const double* d = item.asDouble(); d && !std::isfinite(*d))
                    return false;
    }
    return true;
}

// The parameters are taken by value and moved in, so a caller can pass a plan's own map and keep
// it unchanged.
Effect record(const QString& id, EffectType type, QMap<QString, CodableValue> parameters)
{
    Effect effect;
    effect.id = id;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    return effect;
}

/// A title-typed clip made for a caption or a title operation.
Clip textClip(const QString& id, const QString& text, qint64 start, qint64 duration, const QString& role)
{
    Clip clip;
    clip.id = id;
    clip.type = NLEClipType::title;
    clip.name = text;
    clip.timelineStartFrame = start;
    // A zero or negative duration becomes one frame, so the source range set below is never empty:
    // a duration of 0 gives source frames 0 to 1.
    clip.durationFrames = std::max<qint64>(duration, 1);
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = clip.durationFrames;
    clip.layerIndex = 2;
    clip.connectionFrame = start;
    ClipDetails& details = clip.editDetails();
    details.audio = AudioSettings::neutral();
    details.relationshipType = ClipRelationshipType::connected;
    details.aiGenerated = true;
    details.semanticRole = role;
    return clip;
}

/// What one plan's edits are applied to, and what they did.
struct PlanTarget {
    // `t` is `out.after` itself, so an edit through either name is the same edit. These references
    // point at locals of `apply`, and a `PlanTarget` must not outlive that call.
    InHousePlanOutcome& out;
    Timeline& t;
    TimelineClipIndex& clips;
    // Measured before the plan starts and not updated as captions are appended, so the limit for
    // markers does not depend on the order of operations.
    qint64 contentEnd;
};

/// A caption, a title or a marker; false when refused or not one of those.
bool addAnnotation(const AIEditOperation& operation, PlanTarget& into)
{
    InHousePlanOutcome& out = into.out;
    Timeline& t = into.t;
    TimelineClipIndex& clips = into.clips;
    const qint64 contentEnd = into.contentEnd;
    QList<QString>& affected = out.result.affectedClipIDs;
    bool changed = false;
    if (const auto* caption = operation.as<AddCaptionOperation>()) {
        // Refusal comes before anything is appended, so a refused operation leaves no trace except
        // the counter. Only the upper end of the duration is tested, since `textClip` raises small
        // values to 1.
        if (!usableFrame(caption->startFrame) || caption->durationFrames > kMaxFrame) {
            ++out.refused;
            return false;
        }
        t.connectedClips.append(textClip(caption->id, caption->text, caption->startFrame, caption->durationFrames,
                                         QStringLiteral("caption")));
        // The index was built before this clip existed. It is told straight after the append, so
        // that a later operation of the same plan can look the new clip up by its id.
        clips.noteAppendedConnected(caption->id);
        affected.append(caption->id);
        changed = true;
    } else if (const auto* title = operation.as<AddTitleOperation>()) {
        if (!usableFrame(title->startFrame) || title->durationFrames > kMaxFrame) {
            ++out.refused;
            return false;
        }
        Clip clip = textClip(title->id, title->text, title->startFrame, title->durationFrames, QStringLiteral("title"));
        // The clip already carries the operation's id, so the style record gets a fresh one.
        clip.editDetails().effects.append(record(newUuidString(), EffectTypeName::aiTitleStyle,
                                                 {{QStringLiteral("style"), CodableValue(title->style)}}));
        t.connectedClips.append(clip);
        clips.noteAppendedConnected(title->id);
        affected.append(title->id);
        changed = true;
    } else if (const auto* marker = operation.as<AddMarkerOperation>()) {
        // A marker past the content would stretch the timeline to reach it.
        if (marker->frame > kMaxFrame || marker->frame > contentEnd) {
            ++out.refused;
            return false;
        }
        Marker m;
        m.id = marker->id;
        // A negative frame is moved to 0, where a caption with a negative start is refused. With
        // content ending at frame 300, a marker at 300 is kept, one at 301 is refused and one at
        // -5 lands on 0.
        m.frame = std::max<qint64>(marker->frame, 0);
        m.name = marker->name;
        m.color = QStringLiteral("purple");
        m.note = marker->note;
        // Appended out of order here; `apply` sorts the markers once the loop is done. No id goes
        // into `affected`, which lists clips.
        t.markers.append(m);
        changed = true;
    }
    return changed;
}

/// An effect, a reframe, a sound cleanup, a colour match or a transition stamped
/// on the clips it names; false when refused or when no clip took it.
bool stampOnClips(const AIEditOperation& operation, PlanTarget& into)
{
    InHousePlanOutcome& out = into.out;
    TimelineClipIndex& clips = into.clips;
    QList<QString>& affected = out.result.affectedClipIDs;
    QList<QString>& skipped = out.result.skippedClipIDs;
    // Every lookup ends in one of the two lists, and neither is cleared of duplicates: two effects
    // stamped on one clip list its id twice.
    const auto stamp = [&](const QString& clipID, const Effect& effect) {
        if (Clip* clip = clips.find(clipID)) {
            clip->editDetails().effects.append(effect);
            affected.append(clipID);
            return true;
        }
        skipped.append(clipID);
        return false;
    };
    bool changed = false;
    if (const auto* effect = operation.as<ApplyEffectOperation>()) {
        // A type this build does not draw or sound is refused, never swapped for another.
        if (!effect->effectType.isKnown() || !finiteValues(effect->parameters)) {
            ++out.refused;
            return false;
        }
        changed = stamp(effect->clipID, record(effect->id, effect->effectType, effect->parameters));
    } else if (const auto* reframe = operation.as<ReframeOperation>()) {
        changed = stamp(reframe->clipID,
                        record(reframe->id, EffectTypeName::aiReframeSuggest,
                               {{QStringLiteral("target_aspect_ratio"), CodableValue(reframe->targetAspectRatio)}}));
    } else if (const auto* clean = operation.as<AudioCleanOperation>()) {
        // A missing target falls back to -16 LUFS before the check, so only a given value can be
        // refused for not being finite. The amount is stored times one hundred: 0.35 becomes 35.
        const double lufs = clean->loudnessTargetLUFS.value_or(-16.0);
        if (!std::isfinite(clean->denoiseAmount) || !std::isfinite(lufs)) {
            ++out.refused;
            return false;
        }
        changed = stamp(clean->clipID,
                        record(clean->id, EffectTypeName::aiAudioEnhance,
                               {{QStringLiteral("noise_removal"), CodableValue(clean->denoiseAmount * 100)},
                                {QStringLiteral("loudness_target_lufs"), CodableValue(lufs)}}));
    } else if (const auto* match = operation.as<ColorMatchOperation>()) {
        // The source is stamped first, but a missing source does not stop the targets. The stored
        // count is the number of targets the plan names, found or not.
        changed = stamp(match->sourceClipID,
                        record(match->id, EffectTypeName::aiColorMatchSource,
                               {{QStringLiteral("target_count"), CodableValue(double(match->targetClipIDs.size()))}}));
        // `stamp` must stay on the left of `||`. The other way round, the first success would
        // short-circuit the rest and leave later targets unstamped. One clip taking its record is
        // enough for the operation to count as changed.
        for (const QString& target : match->targetClipIDs)
            changed = stamp(target,
                            record(newUuidString(), EffectTypeName::aiColorMatchTarget,
                                   {{QStringLiteral("source_clip_id"), CodableValue(match->sourceClipID)}}))
                || changed;
    } else if (const auto* transition = operation.as<AddTransitionOperation>()) {
        // Negative lengths are refused, while zero passes and is raised to one frame below.
        if (transition->durationFrames < 0 || transition->durationFrames > kMaxFrame) {
            ++out.refused;
            return false;
        }
        // The clip's own out transition, which the picture path draws at its cut
        // (an effect row naming it would draw nothing); a type the catalogue
        // has no transition for is refused, never swapped for another.
        const TransitionChoice choice =
            TransitionChoice::of(transition->transitionType, std::max<qint64>(transition->durationFrames, 1));
        if (!choice.known || !choice.transition) {
            ++out.refused;
            return false;
        }
        // A copy, because the choice is const and the alignment still has to be set.
        TransitionEffect set = *choice.transition;
        set.alignment = QStringLiteral("centered");
        // Only the outgoing clip is looked up. A transition it already has at its end is replaced,
        // not added to.
        Clip* from = clips.find(transition->fromClipID);
        if (from)
            from->editDetails().transitionOut = set;
        // The conditional below yields a reference to one of the two lists, so the id lands in the
        // outcome itself.
        changed = from != nullptr;
        (changed ? affected : skipped).append(transition->fromClipID);
    }
    return changed;
}

/// The status of an applied plan: what was applied, and what was not and why.
QString outcomeMessage(const InHousePlanOutcome& out, const AIEditPlan& plan)
{
    // Counts clip ids, not operations. A colour match with two missing targets adds 2 here and can
    // still be among the applied ones.
    const QList<QString>& skipped = out.result.skippedClipIDs;
    QStringList parts;
    parts.append(out.applied > 0 ? QStringLiteral("Applied %1 of %2.")
                                       .arg(out.applied)
                                       .arg(CountText::of(plan.operations.size(), u"in-house AI operation"))
                                 : QStringLiteral("Nothing to apply."));
    if (!out.ignoredKinds.isEmpty())
        parts.append(QStringLiteral("Not carried out here: ") + out.ignoredKinds.join(QStringLiteral(", "))
                     + QLatin1Char('.'));
    if (!skipped.isEmpty())
        parts.append(QStringLiteral("%1 skipped for missing clips.").arg(skipped.size()));
    if (out.refused > 0)
        parts.append(QStringLiteral("%1 refused for values out of range.").arg(out.refused));
    // The plan's own warnings close the message, even when nothing was applied.
    parts.append(plan.warnings);
    return parts.join(QLatin1Char(' '));
}

} // namespace

// `current` is only read. A refused or skipped operation does not stop the ones after it, and
// success means that at least one operation changed the timeline.
InHousePlanOutcome apply(const AIEditPlan& plan, const Timeline& current)
{
    InHousePlanOutcome out;
    out.after = current;
    Timeline& t = out.after;
    // Built on the copy and after it is filled, so lookups reach the clips being edited and not
    // those of `current`.
    TimelineClipIndex clips(t);
    PlanTarget into{out, t, clips, TimelineEngine::timelineDurationFrames(current)};
    const auto ignore = [&](const char* kind) {
        if (!out.ignoredKinds.contains(QLatin1String(kind)))
            out.ignoredKinds.append(QString::fromLatin1(kind));
    };
    for (const AIEditOperation& operation : plan.operations) {
        bool changed = false;
        if (operation.as<TrimOperation>()) {
            ignore("trim");
        } else if (operation.as<BladeOperation>()) {
            ignore("blade");
        } else if (operation.as<MoveOperation>()) {
            ignore("move");
        } else if (operation.as<ExportCheckOperation>()) {
            // A check proposes nothing to the timeline.
        } else if (operation.as<AddCaptionOperation>() || operation.as<AddTitleOperation>()
                   || operation.as<AddMarkerOperation>()) {
            changed = addAnnotation(operation, into);
        } else {
            changed = stampOnClips(operation, into);
        }
        // Counts operations, not clips: a colour match stamped on four clips adds 1.
        out.applied += changed ? 1 : 0;
    }
    // Stable, so markers on the same frame keep their order, with those already in the timeline
    // ahead of the plan's.
    std::stable_sort(t.markers.begin(), t.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    // An added caption or title can end past the old content, so the length is measured again on
    // the edited copy.
    t.durationFrames = TimelineEngine::timelineDurationFrames(t);

    out.result.appliedCommandName = plan.title;
    out.result.success = out.applied > 0;
    out.result.message = outcomeMessage(out, plan);
    return out;
}

// Scores the usable clips, sorts them by score and copies the best. The draft therefore runs from
// the highest score down, not in storyline order, and the timeline itself stays unchanged.
QList<Clip> makeDraftClips(const Timeline& timeline)
{
    struct Candidate {
        // Points into the timeline's storyline, which is const and outlives the list of
        // candidates.
        const Clip* clip;
        double score;
    };
    // A rate that is not finite becomes 0, and the lower limit of 1.0 on the divisor below then
    // prevents a division by zero.
    const double fps = std::isfinite(timeline.frameRate) ? timeline.frameRate : 0;
    QList<Candidate> candidates;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (ClipKind::isGap(clip.type) || clip.disabled
            || (clip.details().constraints && clip.details().constraints->protectedRegion))
            continue;
        // Length counts up to eight seconds. At 30 fps that is 240 frames: a clip of 120 frames
        // scores 0.5, one of 600 scores 1.0.
        double score = std::min(double(clip.durationFrames) / std::max(fps * 8, 1.0), 1.0);
        // Added after the cap, so dialogue can pass 1.0. The 120-frame clip rises to 0.7 as
        // dialogue and drops to 0.6 if it is also AI-made.
        if (clip.details().semanticRole == QLatin1String("dialogue"))
            score += 0.2;
        if (clip.details().aiGenerated.value_or(false))
            score -= 0.1;
        candidates.append({&clip, score});
    }
    // Equal scores keep their storyline order, which makes the choice repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    QList<Clip> draft;
    qint64 at = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(candidates.size(), 8); ++i) {
        Clip copy = *candidates.at(i).clip;
        copy.id = newUuidString();
        // The fraction is cut off: 99 frames become 87 and 10 become 8. One frame would become 0
        // and is held at 1.
        copy.durationFrames = std::max<qint64>(qint64(double(copy.durationFrames) * 0.88), 1);
        // The start of the source range stays, so the shortening comes off the end of the clip.
        copy.sourceOutFrame = copy.sourceInFrame + copy.durationFrames;
        copy.timelineStartFrame = at;
        copy.editDetails().aiGenerated = true;
        // Advances by the shortened length, which leaves no gaps: after a first clip of 87 frames
        // the second starts at frame 87.
        at += copy.durationFrames;
        draft.append(copy);
    }
    return draft;
}

} // namespace oryn::InHousePlanEdits
