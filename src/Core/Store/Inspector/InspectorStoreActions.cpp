#include "Core/Store/Inspector/InspectorStoreActions.h"

#include "Core/Engine/SetColorCurveCommand.h"
#include "Core/Engine/SetHSLCurveCommand.h"
#include "Core/Engine/TimelineAccess.h"
#include "Core/Engine/TimelineSnapshotCommand.h"
#include "Core/Engine/UpdateClipTransformCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/ClipColorSessionStore.h"

#include <QPointer>

namespace oryn {

InfoInspectorCallbacks InspectorStoreActions::info(EditorStore& store, const QString& clipID)
{
    QPointer<EditorStore> s(&store);
    const QList<QString> one{clipID};
    InfoInspectorCallbacks c;
    c.onTitleTextChange = [s, clipID](const QString& text) {
        if (s)
            s->setClipTitleText(clipID, text);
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
    c.onJumpToMarker = [s](qint64 frame) {
        if (s)
            s->seek(frame);
    };
    const auto audition = [s, clipID](int step) {
        return [s, clipID, step] {
            if (!s)
                return;
            const auto timeline = s->currentTimeline();
            if (!timeline)
                return;
            std::optional<QString> group;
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
    QPointer<EditorStore> s(&store);
    BatchInspectorCallbacks c;
    c.onBatchDelete = [s, clipIDs] {
        if (s)
            s->deleteClips(clipIDs);
    };
    c.onBatchAssignRole = [s, clipIDs](const QString& role) {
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

VideoInspectorCallbacks InspectorStoreActions::video(EditorStore& store, const QString& clipID)
{
    QPointer<EditorStore> s(&store);
    VideoInspectorCallbacks c;
    // A control's key is made per clip, so drags on two clips never fold together.
    const auto keyed = [clipID](const QString& mergeKey) {
        return mergeKey.isEmpty() ? QString() : clipID + QLatin1Char('/') + mergeKey;
    };
    c.onColorGradeChange = [s, clipID, keyed](const VideoGradeValues& values, const QString& mergeKey) {
        if (!s)
            return;
        const QString name = QStringLiteral("Color Grade");
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                Timeline after = t;
                if (!mutateClip(after, id, [&](Clip& clip) { values.writeInto(clip); }))
                    return nullptr;
                return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
            },
            name, keyed(mergeKey));
    };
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
                Transform transform = clip->details().transform;
                change(transform);
                return std::make_shared<const UpdateClipTransformCommand>(t, id, transform);
            },
            {}, keyed(mergeKey));
    };
    c.onTransformChange = [editTransform](const Transform& from, const QString& mergeKey) {
        editTransform(
            [&](Transform& t) {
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
        editTransform([&](Transform& t) { t.setCornerPin(enabled, k); }, mergeKey);
    };
    // The curve commands name their own steps ("Color Curves", "Hue/Sat Curves").
    c.onCurveChange = [s, clipID, keyed](const CurveAdjustment& curves, const QString& mergeKey) {
        if (!s)
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                if (!findClip(t, id))
                    return nullptr;
                return std::make_shared<const SetColorCurveCommand>(t, id, curves);
            },
            {}, keyed(mergeKey));
    };
    c.onHSLCurveChange = [s, clipID, keyed](const HSLCurveAdjustment& curves, const QString& mergeKey) {
        if (!s)
            return;
        s->editClips(
            {clipID},
            [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
                if (!findClip(t, id))
                    return nullptr;
                return std::make_shared<const SetHSLCurveCommand>(t, id, curves);
            },
            {}, keyed(mergeKey));
    };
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
    return c;
}

} // namespace oryn
