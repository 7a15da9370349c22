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

} // namespace

bool EditorStore::editClips(const QList<QString>& clipIDs, const ClipEdit& edit, const QString& name,
                            const QString& mergeKey)
{
    const auto before = currentTimeline();
    if (!before || clipIDs.isEmpty() || !edit)
        return false;
    Timeline after = *before;
    QString stepName = name;
    for (const QString& id : clipIDs) {
        const CommandPtr command = edit(after, id);
        if (!command)
            continue;
        if (const auto reason = command->refusal()) {
            Q_EMIT editRefused(command->name(), *reason);
            return false;
        }
        if (stepName.isEmpty())
            stepName = command->name();
        command->execute(after);
    }
    if (after == *before)
        return false;
    executeSnapshot(stepName, *before, after, false, mergeKey);
    return true;
}

bool EditorStore::setClipsRating(const QList<QString>& clipIDs, std::optional<qint64> rating)
{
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
    if (!std::isfinite(volume))
        return false;
    return editClips(
        clipIDs,
        [&](const Timeline& t, const QString& id) -> CommandPtr {
            const Clip* clip = findClip(t, id);
            if (!clip)
                return nullptr;
            AudioSettings audio = clip->details().audio;
            audio.volume = volume;
            return std::make_shared<const UpdateClipAudioCommand>(t, id, audio);
        },
        QStringLiteral("Set Volume"), mergeKey);
}

bool EditorStore::setClipsSpeed(const QList<QString>& clipIDs, double speed)
{
    if (!std::isfinite(speed) || speed <= 0)
        return false;
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        const Clip* clip = findClip(t, id);
        if (!clip)
            return nullptr;
        return std::make_shared<const SetClipSpeedCommand>(t, id, speed, clip->details().reversed.value_or(false));
    });
}

bool EditorStore::setClipsColorGrade(const QList<QString>& clipIDs, double exposure, double contrast, double saturation)
{
    return editClips(clipIDs, [&](const Timeline& t, const QString& id) -> CommandPtr {
        const Clip* clip = findClip(t, id);
        if (!clip)
            return nullptr;
        return std::make_shared<const SetColorGradeCommand>(
            t, id, exposure, contrast, gradeValue(*clip, QStringLiteral("brightness")),
            gradeValue(*clip, QStringLiteral("highlights")), gradeValue(*clip, QStringLiteral("shadows")), saturation,
            gradeValue(*clip, QStringLiteral("hue")));
    });
}

bool EditorStore::deleteClips(const QList<QString>& clipIDs)
{
    const auto before = currentTimeline();
    if (!before || clipIDs.isEmpty())
        return false;
    const QSet<QString> ids(clipIDs.begin(), clipIDs.end());
    const auto command = std::make_shared<const DeleteClipCommand>(*before, ids, m_viewState->editMode());
    if (command->after() == *before)
        return false;
    execute(command);
    setSelectedClipIDs({});
    return true;
}

bool EditorStore::setClipKeywords(const QString& clipID, const QList<QString>& keywords)
{
    return editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> CommandPtr {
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
