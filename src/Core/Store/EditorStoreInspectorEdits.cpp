// The inspector's edits: one named undo step per call, whatever the number of
// clips, and none when the call changes nothing (a repeated rating, the same name).

#include "Core/Engine/Timeline/DedicatedEffect.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/RenameClipCommand.h"
#include "Core/Engine/Timeline/SetClipColorLabelCommand.h"
#include "Core/Engine/Timeline/SetClipNotesCommand.h"
#include "Core/Engine/Timeline/SetClipRatingCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetClipTitleTextCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <QHash>

#include <cmath>

namespace oryn {

namespace {

/// A value of the grade the inspector edits; 0 when absent or not a number.
double gradeValue(const Clip& clip, const QString& key)
{
    const Effect* grade = DedicatedEffect::find(clip.details().effects, EffectTypeName::colorGrade);
    if (!grade)
        return 0;
    return CodableNumber::in(grade->parameters, key);
}

/// Where a clip lies in its timeline: its list and its place in it.
struct ClipPlace {
    bool connected = false;
    // Valid only while both lists keep their order and length; editClips rebuilds the map after an
    // edit made on the whole timeline.
    qsizetype index = 0;
};

/// The first clip of each id, storyline first (the lookup rule of every clip edit).
QHash<QString, ClipPlace> placesOf(const Timeline& timeline)
{
    QHash<QString, ClipPlace> places;
    places.reserve(timeline.primaryStoryline.size() + timeline.connectedClips.size());
    // Both loops run backwards because insert replaces an earlier value, so the lowest index of a
    // repeated id wins. The storyline goes second to win over connected clips: an id at connected
    // 0 and at storyline 2 and 5 ends as {false, 2}.
    for (qsizetype i = timeline.connectedClips.size() - 1; i >= 0; --i)
        places.insert(timeline.connectedClips.at(i).id, {true, i});
    for (qsizetype i = timeline.primaryStoryline.size() - 1; i >= 0; --i)
        places.insert(timeline.primaryStoryline.at(i).id, {false, i});
    return places;
}

ClipList& clipsOf(Timeline& timeline, const ClipPlace& place)
{
    return place.connected ? timeline.connectedClips : timeline.primaryStoryline;
}

const ClipList& clipsOf(const Timeline& timeline, const ClipPlace& place)
{
    return place.connected ? timeline.connectedClips : timeline.primaryStoryline;
}

/// The timeline with no clip but the one at `place` (none without one), in its list.
Timeline viewOf(const Timeline& timeline, const ClipPlace* place)
{
    // Copying first and then emptying the lists keeps every other field of the timeline, so an
    // edit sees the same settings as on the whole one.
    Timeline view = timeline;
    view.primaryStoryline = ClipList();
    view.connectedClips = ClipList();
    if (place)
        clipsOf(view, *place).append(clipsOf(timeline, *place).at(place->index));
    return view;
}

/// Whether `changed` differs from `view` in the one clip of `place` alone (its id kept).
bool onlyItsClipChanged(const Timeline& view, const Timeline& changed, const ClipPlace& place)
{
    // `view` must hold the clip of `place`, as viewOf builds it. An edit that removes, splits or
    // re-identifies the clip fails this test.
    const ClipList& clips = clipsOf(changed, place);
    if (clips.size() != 1 || clips.first().id != clipsOf(view, place).first().id)
        return false;
    // Puts the changed clip into a copy of the view and compares the whole: a clip added to the
    // other list or a changed timeline field makes the two differ.
    Timeline expected = view;
    clipsOf(expected, place).first() = clips.first();
    return expected == changed;
}

} // namespace

// Calls `edit` for each id in turn and gathers the results in `after`, a private copy, so nothing
// reaches the store until the single executeSnapshot at the end. `edit` may return null to skip a
// clip. True means a step was recorded; false covers no timeline, no ids, a refusal and no change.
bool EditorStore::editClips(const QList<QString>& clipIDs, const ClipEdit& edit, const QString& name,
                            const QString& mergeKey)
{
    const auto before = currentTimeline();
    if (!before || clipIDs.isEmpty() || !edit)
        return false;
    Timeline after = *before;
    QHash<QString, ClipPlace> places = placesOf(after);
    QString stepName = name;
    for (const QString& id : clipIDs) {
        // Each clip's edit is built on a view of the timeline that holds that clip
        // alone, where it lies: an edit of one clip's own attributes reads and
        // changes nothing else, so a clip costs the same however long the timeline
        // (built on the whole of it, N clips would cost N²). An edit that changes
        // more than its clip there is made again on the whole timeline.
        const auto place = places.constFind(id);
        // Cut from `after`, not `before`, so an id listed twice builds on its own first edit. An
        // unknown id still reaches `edit`, with a view that holds no clip, which lets the command
        // itself decide whether to refuse.
        const Timeline view = place == places.cend() ? viewOf(after, nullptr) : viewOf(after, &*place);
        CommandPtr command = edit(view, id);
        if (!command)
            continue;
        // One refusal drops the whole call: edits already gathered for earlier clips are lost with
        // `after`, so a selection is never left half edited.
        if (const auto reason = command->refusal()) {
            Q_EMIT editRefused(command->name(), *reason);
            return false;
        }
        // Without a given name, the first command that isn't refused names the step, even if it
        // turns out to change nothing.
        if (stepName.isEmpty())
            stepName = command->name();
        Timeline changed = view;
        command->execute(changed);
        if (changed == view)
            continue;
        // The fast path: the clip keeps its id and its slot, so `places` stays right and needs no
        // rebuilding.
        if (place != places.cend() && onlyItsClipChanged(view, changed, *place)) {
            clipsOf(after, *place)[place->index] = clipsOf(changed, *place).first();
            continue;
        }
        // The command is built afresh because the first one was made from the one-clip view. This
        // one sees the whole timeline, with the edits of the earlier clips in it, and so may
        // refuse where the first did not.
        command = edit(after, id);
        if (const auto reason = command ? command->refusal() : std::nullopt) {
            Q_EMIT editRefused(command->name(), *reason);
            return false;
        }
        if (command) {
            command->execute(after);
            // Clips may have been added, removed or moved, which would leave the old indexes
            // pointing at the wrong clips for the remaining ids.
            places = placesOf(after);
        }
    }
    // Compares end states, so edits that cancel each other out record no step either.
    if (after == *before)
        return false;
    executeSnapshot(stepName, *before, after, false, mergeKey);
    return true;
}

bool EditorStore::setClipsRating(const QList<QString>& clipIDs, std::optional<qint64> rating)
{
    // Capturing by reference is fine here and below: editClips calls the lambda only before it
    // returns and does not keep it.
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const SetClipRatingCommand>(t, id, rating);
    });
}

bool EditorStore::setClipsColorLabel(const QList<QString>& clipIDs, const std::optional<QString>& label)
{
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const SetClipColorLabelCommand>(t, id, label);
    });
}

bool EditorStore::setClipsSemanticRole(const QList<QString>& clipIDs, const std::optional<QString>& role)
{
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const UpdateClipSemanticRoleCommand>(t, id, role);
    });
}

bool EditorStore::setClipsDisabled(const QList<QString>& clipIDs, bool disabled)
{
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const UpdateClipEnabledCommand>(t, id, disabled);
    });
}

bool EditorStore::setClipsVolume(const QList<QString>& clipIDs, double volume, const QString& mergeKey)
{
    // NaN and infinities are turned away before any command is built; no range is enforced here.
    if (!std::isfinite(volume))
        return false;
    return editClips(
        clipIDs,
        [&](const Timeline& t, const QString& id) -> CommandPtr {
            const Clip* clip = findClip(t, id);
            if (!clip)
                return nullptr;
            // Starts from the clip's own settings, so the other audio fields keep their values and
            // each clip of a selection keeps its own.
            AudioSettings audio = clip->details().audio;
            audio.volume = volume;
            return std::make_shared<const UpdateClipAudioCommand>(t, id, audio);
        },
        QStringLiteral("Set Volume"), mergeKey);
}

bool EditorStore::setClipsSpeed(const QList<QString>& clipIDs, double speed)
{
    // Speed must be positive because direction is a separate flag, not a negative speed.
    if (!std::isfinite(speed) || speed <= 0)
        return false;
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        const Clip* clip = findClip(t, id);
        if (!clip)
            return nullptr;
        // The clip's present direction is passed along, as the command takes both; an unset flag
        // counts as forward.
        return std::make_shared<const SetClipSpeedCommand>(t, id, speed, clip->details().reversed.value_or(false));
    });
}

bool EditorStore::setClipsColorGrade(const QList<QString>& clipIDs, double exposure, double contrast, double saturation)
{
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        const Clip* clip = findClip(t, id);
        if (!clip)
            return nullptr;
        // The command takes all seven values of the grade, so the four not edited here are read
        // back from each clip. A clip with hue 12 keeps 12 when its exposure changes; one without
        // a grade gets 0 for these four.
        return std::make_shared<const SetColorGradeCommand>(
            t, id, exposure, contrast, gradeValue(*clip, QStringLiteral("brightness")),
            gradeValue(*clip, QStringLiteral("highlights")), gradeValue(*clip, QStringLiteral("shadows")), saturation,
            gradeValue(*clip, QStringLiteral("hue")));
    });
}

// Does not go through editClips: one command takes all the ids together, so it works on the whole
// timeline and is already a single step.
bool EditorStore::deleteClips(const QList<QString>& clipIDs)
{
    const auto before = currentTimeline();
    if (!before || clipIDs.isEmpty())
        return false;
    const QSet<QString> ids(clipIDs.begin(), clipIDs.end());
    const auto command = std::make_shared<const DeleteClipCommand>(*before, ids, m_viewState->editMode());
    // The command's result is available before it runs, so a deletion that would change nothing
    // leaves both the history and the selection alone.
    if (command->after() == *before)
        return false;
    execute(command);
    // Clears the entire selection, including selected clips that were not among `clipIDs`.
    setSelectedClipIDs({});
    return true;
}

bool EditorStore::setClipKeywords(const QString& clipID, const QList<QString>& keywords)
{
    return editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> CommandPtr {
            // `t` is usually the one-clip view, so this snapshot covers that clip alone and relies
            // on editClips to carry the clip over into the full timeline.
            Timeline after = t;
            mutateClip(after, id, [&](Clip& clip) { clip.editDetails().keywords = keywords; });
            return std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Edit Keywords"), t, after, false);
        },
        QStringLiteral("Edit Keywords"));
}

bool EditorStore::renameClip(const QString& clipID, const QString& name)
{
    return editClips({clipID}, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const RenameClipCommand>(t, id, name);
    });
}

bool EditorStore::setClipNotes(const QString& clipID, const QString& notes)
{
    return editClips({clipID}, [&](const Timeline& t, const QString& id) -> CommandPtr {
        // Empty text is passed as no value, so that emptied notes and notes never written are the
        // same state.
        return std::make_shared<const SetClipNotesCommand>(t, id,
                                                           notes.isEmpty() ? std::nullopt : std::optional(notes));
    });
}

bool EditorStore::setClipTitleText(const QString& clipID, const QString& text)
{
    return editClips({clipID}, [&](const Timeline& t, const QString& id) -> CommandPtr {
        return std::make_shared<const SetClipTitleTextCommand>(t, id, text);
    });
}

} // namespace oryn
