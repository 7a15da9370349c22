/*
 * Turns inspector input into undoable edits by filling callback structs with lambdas that carry
 * the clip ids they act on. Each lambda reaches the store through a QPointer, so it does nothing
 * once the store is gone. Some forward straight to a store method, while others check their input
 * and hand editClips a maker that builds a command from the timeline it is given, or returns null
 * to refuse. Merge keys pass through to the store, prefixed per clip, so repeated reports from one
 * control can count as one step. Clip data is looked up when a callback runs, not when it is made.
 */
#include "Core/Store/Inspector/InspectorStoreActions.h"

#include "Core/Engine/Timeline/KeyframeToggle.h"
#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetAudioEnhanceCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"

#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorCurveCommand.h"
#include "Core/Engine/Timeline/SetHSLCurveCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Core/Store/Audio/CompressorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/ClipColorSessionStore.h"
#include "Core/Store/Inspector/VideoKeyframeQueries.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>
#include <cmath>

#include <QPointer>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcInspectorEdits, "oryn.inspector.edits")

/// One clip edit recorded as a snapshot step named `name`; `change` returns false
/// to refuse it, leaving the document as it was.
bool editOneClip(EditorStore& store, const QString& clipID, const QString& name,
                 const std::function<bool(Clip&)>& change, const QString& mergeKey = {})
{
    // The maker captures `name` and `change` by reference, so it has to run before editClips
    // returns; storing it for later would leave dangling references.
    return store.editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            // The change is applied to a copy. A refusal simply drops that copy, which is how the
            // timeline passed in stays untouched even if `change` had already modified the clip.
            Timeline after = t;
            bool accepted = false;
            // `accepted` starts as false, so a clip that mutateClip cannot change and a `change`
            // that refuses both end in a null command.
            if (!mutateClip(after, id, [&](Clip& clip) { accepted = change(clip); }) || !accepted)
                return nullptr;
            // The command receives the whole timeline before and after the change, so one snapshot
            // type serves any kind of clip edit without a command class of its own.
            return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
        },
        name, mergeKey);
}

// A control's key is made per clip, so drags on two clips never fold together.
auto mergeKeyFor(const QString& clipID)
{
    // Clip "A1" with control key "exposure" gives "A1/exposure". An empty key has to stay empty:
    // with the prefix alone, unrelated edits of the same clip would all share the key "A1/".
    return [clipID](const QString& mergeKey) {
        return mergeKey.isEmpty() ? QString() : clipID + QLatin1Char('/') + mergeKey;
    };
}

// The curve commands name their own steps ("Color Curves", "Hue/Sat Curves").
template <typename Command, typename Curves>
auto curveEdit(QPointer<EditorStore> s, const QString& clipID)
{
    // Works for any command that can be built from a timeline, a clip id and a curve value. The
    // returned handler outlives this call, so it captures the store pointer, the id and the key
    // maker by value.
    const auto keyed = mergeKeyFor(clipID);
    return [s, clipID, keyed](const Curves& curves, const QString& mergeKey) {
        if (!s)
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                // The clip may have been deleted since the inspector was filled; a null command
                // then refuses the edit.
                if (!findClip(t, id))
                    return nullptr;
                return std::make_shared<const Command>(t, id, curves);
            },
            {}, keyed(mergeKey));
    };
}

// The grade, the curves and the clip's colour versions.
void connectColourEdits(VideoInspectorCallbacks& c, QPointer<EditorStore> s, const QString& clipID)
{
    const auto keyed = mergeKeyFor(clipID);
    c.onColorGradeChange = [s, clipID, keyed](const VideoGradeValues& values, const QString& mergeKey) {
        if (s)
            editOneClip(
                *s, clipID, QStringLiteral("Color Grade"),
                [&](Clip& clip) {
                    // Only the values the grade record writes are touched; the rest of the clip
                    // comes from the current timeline. The edit is accepted without comparing old
                    // and new values.
                    values.writeInto(clip);
                    return true;
                },
                keyed(mergeKey));
    };
    c.onCurveChange = curveEdit<SetColorCurveCommand, CurveAdjustment>(s, clipID);
    c.onHSLCurveChange = curveEdit<SetHSLCurveCommand, HSLCurveAdjustment>(s, clipID);
    // LUTs and colour versions go through the clip colour session of this store instead of a
    // command built here, and they carry no merge key.
    c.onAddLUT = [s, clipID](const ColorLUT& lut) {
        if (s)
            ClipColorSessionStore::of(*s).addLUT(clipID, lut);
    };
    c.onSaveColorVersion = [s, clipID] {
        if (s)
            ClipColorSessionStore::of(*s).saveVersion(clipID);
    };
    c.onRestoreColorVersion = [s, clipID](const QString& versionID) {
        if (s)
            ClipColorSessionStore::of(*s).restoreVersion(clipID, versionID);
    };
}

// Both callbacks share one read-modify-write helper, so a new kind of transform edit only has to
// supply the function that changes its own fields.
void connectTransformEdits(VideoInspectorCallbacks& c, QPointer<EditorStore> s, const QString& clipID)
{
    const auto keyed = mergeKeyFor(clipID);
    // Each keeps the clip's other transform fields as they are now, so a corner pin
    // and a move made in between are never undone by the other commit.
    const auto editTransform = [s, clipID, keyed](const std::function<void(Transform&)>& change,
                                                  const QString& mergeKey) {
        if (!s)
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                const Clip* clip = findClip(t, id);
                if (!clip)
                    return nullptr;
                // The starting point is the transform in the timeline at the moment of the edit,
                // not the one the inspector was showing, which may be older.
                Transform transform = clip->details().transform;
                change(transform);
                return std::make_shared<const UpdateClipTransformCommand>(t, id, transform);
            },
            {}, keyed(mergeKey));
    };
    c.onTransformChange = [editTransform](const Transform& from, const QString& mergeKey) {
        editTransform(
            [&](Transform& t) {
                // Fields are copied one at a time because assigning `from` as a whole would also
                // bring in its corner pin. A field that is not listed here is not changed by this
                // callback, so a new transform field the inspector edits must be added.
                t.positionX = from.positionX;
                t.positionY = from.positionY;
                t.scale = from.scale;
                t.rotation = from.rotation;
                t.opacity = from.opacity;
                t.flipHorizontal = from.flipHorizontal;
                t.flipVertical = from.flipVertical;
                t.cropLeft = from.cropLeft;
                t.cropRight = from.cropRight;
                t.cropTop = from.cropTop;
                t.cropBottom = from.cropBottom;
            },
            mergeKey);
    };
    c.onCornerPinChange = [editTransform](bool enabled, const std::array<double, 8>& k, const QString& mergeKey) {
        // Switches the pin and sets its eight values in one call, leaving position, scale, crop
        // and the other fields as they are.
        editTransform([&](Transform& t) { t.setCornerPin(enabled, k); }, mergeKey);
    };
}

// Keyframes, broadcast safe and the outgoing transition.
void connectClipToggles(VideoInspectorCallbacks& c, QPointer<EditorStore> s, const QString& clipID,
                        const std::function<void(const QString& message, WorkspaceActionTone tone)>& status)
{
    // Only the transition callback uses this; the keyframe and broadcast safe toggles pass no
    // merge key.
    const auto keyed = mergeKeyFor(clipID);
    c.onKeyframeToggle = [s, clipID](const QString& parameter, qint64 frame) {
        // The parameter name is checked before any edit starts, so an unknown name never reaches
        // undoName() or toggle().
        if (!s || !VideoKeyframeQueries::isKeyframeParameter(parameter))
            return;
        editOneClip(*s, clipID, KeyframeToggle::undoName(parameter), [&](Clip& clip) {
            // `frame` is a timeline frame, while keyframes are placed relative to the clip start.
            // For a clip that starts at 100 and lasts 50 frames, frame 120 becomes 20, and frame
            // 150 becomes 50 and is refused because the end is exclusive.
            const qint64 at = frame - clip.timelineStartFrame;
            if (at < 0 || at >= clip.durationFrames) {
                qCInfo(lcInspectorEdits) << "keyframe refused: the playhead is not on the clip";
                return false;
            }
            KeyframeToggle::toggle(clip, parameter, at);
            return true;
        });
    };
    c.onBroadcastSafeChange = [s, clipID, status](bool on, bool reduceWhite) {
        if (!s)
            return;
        const bool changed = editOneClip(
            *s, clipID, on ? QStringLiteral("Enable Broadcast Safe") : QStringLiteral("Disable Broadcast Safe"),
            [&](Clip& clip) {
                auto& effects = clip.editDetails().effects;
                // Removing first and appending afterwards leaves at most one such effect and lets
                // a new `reduceWhite` value replace the old one. Switching it on again therefore
                // moves the effect to the end of the list.
                effects.removeIf([](const Effect& e) { return e.type == EffectTypeName::broadcastSafe; });
                if (on) {
                    Effect safe;
                    // The id is derived from the clip, "broadcast_safe_A1" for clip "A1", so it
                    // stays the same each time the effect is rebuilt.
                    safe.id = QStringLiteral("broadcast_safe_") + clip.id;
                    safe.type = EffectTypeName::broadcastSafe;
                    safe.parameters.insert(QStringLiteral("reduceWhite"), CodableValue(reduceWhite));
                    effects.append(std::move(safe));
                }
                return true;
            });
        // The message appears only when the store reports a change. `status` may be an empty
        // std::function, and calling that would throw.
        if (changed && status)
            status(on ? QStringLiteral("Broadcast Safe enabled.") : QStringLiteral("Broadcast Safe disabled."),
                   WorkspaceActionTone::success);
    };
    c.onTransitionChange = [s, clipID, keyed](const TransitionEffect& transition, const QString& mergeKey) {
        if (!s)
            return;
        // Removal is requested through a reserved type value in the transition itself. It is
        // tested before the type and length checks below, so a removal request needs no valid
        // length.
        const bool remove = transition.type == QLatin1String(TransitionEffect::kRemoveType);
        editOneClip(
            *s, clipID, remove ? QStringLiteral("Remove Transition") : QStringLiteral("Update Transition"),
            [&](Clip& clip) {
                if (remove) {
                    clip.editDetails().transitionOut.reset();
                    return true;
                }
                if (transition.type.isEmpty() || transition.durationFrames <= 0) {
                    qCInfo(lcInspectorEdits) << "transition refused: no type or no length";
                    return false;
                }
                // Replaces any earlier outgoing transition as a whole; nothing of the old one is
                // merged in.
                clip.editDetails().transitionOut = transition;
                return true;
            },
            keyed(mergeKey));
    };
}

void connectSpeedEdits(VideoInspectorCallbacks& c, QPointer<EditorStore> s, const QString& clipID)
{
    const auto keyed = mergeKeyFor(clipID);
    c.onSpeedChange = [s, clipID, keyed](double rate, bool reversed, const QString& mergeKey) {
        if (!s)
            return;
        // The finite test is needed as well as the comparison, since NaN <= 0 is false and would
        // pass. Direction travels in `reversed`, so half speed backwards is rate 0.5 with
        // `reversed` true, never a negative rate.
        if (!std::isfinite(rate) || rate <= 0) {
            qCInfo(lcInspectorEdits) << "speed refused: not a positive rate";
            return;
        }
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                if (!findClip(t, id))
                    return nullptr;
                return std::make_shared<const SetClipSpeedCommand>(t, id, rate, reversed);
            },
            {}, keyed(mergeKey));
    };
    c.onSpeedKeyframesChange = [s, clipID, keyed](const QList<SpeedKeyframe>& keyframes, RetimerQuality quality,
                                                  const QString& mergeKey) {
        if (!s)
            return;
        // Zero velocity is accepted. An empty list passes too, because all_of is true for no
        // elements, and it then clears the clip's speed keyframes. One bad segment refuses the
        // whole list.
        const bool sound = std::all_of(keyframes.cbegin(), keyframes.cend(), [](const SpeedKeyframe& k) {
            return std::isfinite(k.velocity) && k.velocity >= 0 && k.timelineOffset >= 0;
        });
        if (!sound) {
            qCInfo(lcInspectorEdits) << "variable speed refused: a segment has no usable velocity or frame";
            return;
        }
        editOneClip(
            *s, clipID, QStringLiteral("Variable Speed"),
            [&](Clip& clip) {
                // Keyframes and retimer quality are written in the same step, so undoing restores
                // both together.
                clip.editDetails().speedKeyframes = keyframes;
                clip.editDetails().retimerQuality = quality;
                return true;
            },
            keyed(mergeKey));
    };
}

// Ken Burns framings and how the clip fits the frame.
void connectFramingEdits(VideoInspectorCallbacks& c, QPointer<EditorStore> s, const QString& clipID)
{
    const auto keyed = mergeKeyFor(clipID);
    // No framings means that the effect is to be removed; otherwise the array holds six values in
    // the order of `keys` below.
    c.onKenBurnsChange = [s, clipID, keyed](const std::optional<std::array<double, 6>>& framings,
                                            const QString& mergeKey) {
        if (!s)
            return;
        if (framings && !std::all_of(framings->cbegin(), framings->cend(), [](double v) { return std::isfinite(v); })) {
            qCInfo(lcInspectorEdits) << "Ken Burns refused: a framing value is not a number";
            return;
        }
        editOneClip(
            *s, clipID, QStringLiteral("Ken Burns"),
            [&](Clip& clip) {
                auto& effects = clip.editDetails().effects;
                if (!framings) {
                    effects.removeIf([](const Effect& e) { return e.type == EffectTypeName::kenBurns; });
                    return true;
                }
                // The order must match the incoming array: index 0 is stored as "startScale" and
                // index 5 as "endY". Reordering one without the other would silently swap values.
                static constexpr const char* keys[] = {"startScale", "endScale", "startX", "startY", "endX", "endY"};
                Effect kenBurns;
                kenBurns.type = EffectTypeName::kenBurns;
                for (size_t i = 0; i < 6; ++i)
                    kenBurns.parameters.insert(QString::fromLatin1(keys[i]), CodableValue((*framings)[i]));
                // The one effect keeps its id and place, so a report of the values it
                // already holds changes nothing.
                const auto first = std::find_if(effects.begin(), effects.end(),
                                                [](const Effect& e) { return e.type == EffectTypeName::kenBurns; });
                // Only a clip without the effect gets a fresh id; later edits reuse it.
                if (first == effects.end()) {
                    kenBurns.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                    effects.append(std::move(kenBurns));
                    return true;
                }
                // The id and the keyframes are carried over from the existing effect. Its
                // parameters are not, so any beyond the six written above are dropped.
                kenBurns.id = first->id;
                kenBurns.keyframes = first->keyframes;
                // A position is kept instead of the iterator, because the removals below would
                // invalidate iterators into the list.
                const qsizetype at = first - effects.begin();
                effects[at] = std::move(kenBurns);
                // Drops later duplicates, walking backwards so that a removal never shifts an
                // entry still to be visited. With the effect at 1, 3 and 4, entries 4 and 3 go and
                // 1 stays.
                for (qsizetype i = effects.size() - 1; i > at; --i)
                    if (effects[i].type == EffectTypeName::kenBurns)
                        effects.removeAt(i);
                return true;
            },
            keyed(mergeKey));
    };
    c.onSpatialConformChange = [s, clipID](const QString& mode) {
        if (!s)
            return;
        // Besides refusing unknown modes, this guarantees that the text is not empty, which the
        // access to title[0] below relies on.
        if (mode != u"fit" && mode != u"fill" && mode != u"none") {
            qCInfo(lcInspectorEdits) << "spatial conform refused: unknown mode";
            return;
        }
        QString title = mode;
        title[0] = title[0].toUpper();
        editOneClip(*s, clipID, QStringLiteral("Spatial Conform: ") + title, [&](Clip& clip) {
            auto& effects = clip.editDetails().effects;
            effects.removeIf([](const Effect& e) { return e.type == EffectTypeName::spatialConform; });
            // "fit" is represented by having no conform effect at all, so choosing it only
            // removes. "fill" and "none" are stored as one effect with the mode as its parameter.
            if (mode != u"fit") {
                Effect conform;
                conform.id = QStringLiteral("spatial_conform_") + clip.id;
                conform.type = EffectTypeName::spatialConform;
                conform.parameters.insert(QStringLiteral("mode"), CodableValue(mode));
                effects.append(std::move(conform));
            }
            return true;
        });
    };
}

} // namespace

InfoInspectorCallbacks InspectorStoreActions::info(EditorStore& store, const QString& clipID)
{
    QPointer<EditorStore> s(&store);
    // The label, rating and role setters of the store take a list of clips, so this clip is
    // wrapped in a list of one.
    const QList<QString> one{clipID};
    InfoInspectorCallbacks c;
    c.onTitleTextChange = [s, clipID](const QString& text) {
        if (s)
            s->setClipTitleText(clipID, text);
    };
    c.onTitleStyleChange = [s, clipID](const TitleStyle& style, const QString& mergeKey) {
        if (!s)
            return;
        editOneClip(
            *s, clipID, QStringLiteral("Title Style"),
            [&](Clip& clip) {
                style.writeTo(clip);
                // The style edit builds its own key: clip "A1" with key "size" gives
                // "titleStyle:A1:size". An empty key stays empty, as in mergeKeyFor().
                return true;
            },
            mergeKey.isEmpty() ? QString() : QStringLiteral("titleStyle:") + clipID + QLatin1Char(':') + mergeKey);
    };
    c.onColorLabelChange = [s, one](const std::optional<QString>& label) {
        if (s)
            s->setClipsColorLabel(one, label);
    };
    c.onNotesChange = [s, clipID](const QString& notes) {
        if (s)
            s->setClipNotes(clipID, notes);
    };
    c.onRatingChange = [s, one](std::optional<qint64> rating) {
        if (s)
            s->setClipsRating(one, rating);
    };
    c.onClipNameChange = [s, clipID](const QString& name) {
        if (s)
            s->renameClip(clipID, name);
    };
    c.onKeywordsChange = [s, clipID](const QList<QString>& keywords) {
        if (s)
            s->setClipKeywords(clipID, keywords);
    };
    c.onRoleChange = [s, one](const std::optional<QString>& role) {
        if (s)
            s->setClipsSemanticRole(one, role);
    };
    // Moves the playhead to the given frame and edits nothing.
    c.onJumpToMarker = [s](qint64 frame) {
        if (s)
            s->seek(frame);
    };
    // Builds the three audition handlers from one body: 1 for the next take, -1 for the previous
    // one, 0 to finalize.
    const auto audition = [s, clipID](int step) {
        return [s, clipID, step] {
            if (!s)
                return;
            const auto timeline = s->currentTimeline();
            if (!timeline)
                return;
            std::optional<QString> group;
            // The group is looked up on each press, in the primary storyline and the connected
            // clips only. A clip found in neither, or one without a group, leaves it empty and the
            // press does nothing.
            for (const auto* clips : {&timeline->primaryStoryline, &timeline->connectedClips})
                for (const Clip& each : *clips)
                    if (each.id == clipID)
                        group = each.details().auditionGroupID;
            if (!group)
                return;
            if (step == 0)
                s->finalizeAudition(*group);
            else
                s->cycleAudition(*group, step > 0);
        };
    };
    c.onPickNextTake = audition(1);
    c.onPickPrevTake = audition(-1);
    c.onFinalizeAudition = audition(0);
    return c;
}

BatchInspectorCallbacks InspectorStoreActions::batch(EditorStore& store, const QList<QString>& clipIDs)
{
    // The ids are copied into each callback, so the set acts on the selection it was made for; a
    // changed selection needs a new set.
    QPointer<EditorStore> s(&store);
    BatchInspectorCallbacks c;
    c.onBatchDelete = [s, clipIDs] {
        if (s)
            s->deleteClips(clipIDs);
    };
    c.onBatchAssignRole = [s, clipIDs](const QString& role) {
        // The batch menu passes plain text, so an empty role stands for clearing the role on all
        // the clips.
        if (s)
            s->setClipsSemanticRole(clipIDs, role.isEmpty() ? std::nullopt : std::optional(role));
    };
    c.onBatchDisable = [s, clipIDs](bool disabled) {
        if (s)
            s->setClipsDisabled(clipIDs, disabled);
    };
    c.onBatchColorGrade = [s, clipIDs](double exposure, double contrast, double saturation) {
        if (s)
            s->setClipsColorGrade(clipIDs, exposure, contrast, saturation);
    };
    c.onBatchVolume = [s, clipIDs](double volume) {
        // One key for the selection: a drag or a run of key repeats on the slider is one step.
        if (s)
            s->setClipsVolume(clipIDs, volume, QStringLiteral("batch.volume/") + clipIDs.join(QLatin1Char(',')));
    };
    c.onBatchSpeed = [s, clipIDs](double speed) {
        if (s)
            s->setClipsSpeed(clipIDs, speed);
    };
    c.onBatchRating = [s, clipIDs](std::optional<qint64> rating) {
        if (s)
            s->setClipsRating(clipIDs, rating);
    };
    c.onBatchColorLabel = [s, clipIDs](const std::optional<QString>& label) {
        if (s)
            s->setClipsColorLabel(clipIDs, label);
    };
    return c;
}

VideoInspectorCallbacks
InspectorStoreActions::video(EditorStore& store, const QString& clipID,
                             std::function<void(const QString& message, WorkspaceActionTone tone)> status)
{
    QPointer<EditorStore> s(&store);
    VideoInspectorCallbacks c;
    // Each helper assigns callbacks that no other helper touches, so their order does not matter.
    // Only the toggles receive `status`.
    connectColourEdits(c, s, clipID);
    connectTransformEdits(c, s, clipID);
    connectClipToggles(c, s, clipID, status);
    connectSpeedEdits(c, s, clipID);
    connectFramingEdits(c, s, clipID);
    return c;
}

AudioInspectorCallbacks InspectorStoreActions::audio(EditorStore& store, const QString& clipID)
{
    QPointer<EditorStore> s(&store);
    const QList<QString> one{clipID};
    AudioInspectorCallbacks c;
    // Clamping alone is not enough for the callbacks below, since std::clamp does not filter out
    // NaN. One value that is not finite drops the whole edit.
    const auto finite = [](std::initializer_list<double> values) {
        return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
    };
    c.onAudioChange = [s, clipID, finite](const AudioSettings& audio) {
        if (!s || !finite({audio.volume, audio.pan}))
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                // Volume and pan are only checked for being finite here; they are passed on
                // without a range limit.
                return std::make_shared<const UpdateClipAudioCommand>(t, id, audio);
            },
            QStringLiteral("Audio"));
    };
    c.onAudioEnhanceChange = [s, clipID, finite](double noise, double hum, bool loudness) {
        if (!s || !finite({noise, hum}))
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                // Noise and hum are limited to 0 to 100: 130 becomes 100 and -5 becomes 0.
                return std::make_shared<const SetAudioEnhanceCommand>(t, id, std::clamp(noise, 0.0, 100.0),
                                                                      std::clamp(hum, 0.0, 100.0), loudness);
            },
            QStringLiteral("Audio Enhance"));
    };
    c.onAudioEQChange = [s, clipID, finite](double low, double lowMid, double mid, double highMid, double high) {
        if (!s || !finite({low, lowMid, mid, highMid, high}))
            return;
        // Each band is limited on its own to the range -12 to 12, so 15 becomes 12 without
        // affecting the other bands.
        const auto g = [](double v) { return std::clamp(v, -12.0, 12.0); };
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                return std::make_shared<const SetAudioEQCommand>(t, id, g(low), g(lowMid), g(mid), g(highMid), g(high));
            },
            QStringLiteral("Equalizer"));
    };
    c.onDynamicsChange = [s, clipID](const CompressorSettings& dynamics) {
        // The compressor panel's record: one step "Compressor / Dynamics", none when unchanged.
        if (s)
            CompressorStore(*s, clipID).setSettings(dynamics);
    };
    c.onRoleChange = [s, one](const std::optional<QString>& role) {
        if (s)
            s->setClipsSemanticRole(one, role);
    };
    c.onSubroleChange = [s, clipID](const std::optional<QString>& subrole) {
        if (!s)
            return;
        editOneClip(*s, clipID, QStringLiteral("Assign Subrole"), [&](Clip& clip) {
            // A missing and an empty subrole both mean clearing it. If there is none to clear, the
            // edit is refused, so no empty step is recorded. Clearing leaves the semantic role as
            // it is.
            if (!subrole || subrole->isEmpty()) {
                if (!clip.details().subrole)
                    return false;
                clip.editDetails().subrole.reset();
                return true;
            }
            clip.editDetails().subrole = *subrole;
            // The text before the first dot becomes the semantic role: "dialogue.boom" sets the
            // role "dialogue" in the same step. A subrole without a dot leaves the role unchanged.
            if (const qsizetype dot = subrole->indexOf(QLatin1Char('.')); dot >= 0)
                clip.editDetails().semanticRole = subrole->left(dot);
            return true;
        });
    };
    return c;
}

} // namespace oryn
