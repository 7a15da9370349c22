/*
 * Joins two sources of colour state: the stack and secondaries stored in the clip, and the
 * versions held in memory under the clip's id. Edits to the first read the session, replace one
 * part and go through write, which hands the store a snapshot command. Changes to the second go
 * through update, which emits changed. Saving copies from the clip into a version, and restoring
 * edits the clip before marking the version active.
 */
#include "Core/Store/Inspector/ClipColorSessionStore.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/VideoGradeValues.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcColorSession, "oryn.inspector.color")

constexpr char kObjectName[] = "ClipColorSessionStore";

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

ClipColorSessionStore& ClipColorSessionStore::of(EditorStore& store)
{
    if (auto* existing =
            store.findChild<ClipColorSessionStore*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly))
        return *existing;
    // Not leaked: the constructor makes the store its QObject parent, which deletes it.
    return *new ClipColorSessionStore(store);
}

ClipColorSessionStore::ClipColorSessionStore(EditorStore& store)
    : QObject(&store)
    , m_store(store)
{
    // The lookup in of searches by this name; without it each call would create another object
    // with no versions in it.
    setObjectName(QString::fromLatin1(kObjectName));
}

ClipColorSession ClipColorSessionStore::session(const QString& clipID) const
{
    ClipColorSession s;
    const auto timeline = m_store.currentTimeline();
    // For a clip outside the timeline the stack and secondaries stay at their defaults, while
    // versions saved earlier are still returned.
    if (const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr) {
        AdvancedColorState state = AdvancedColorState::of(*clip);
        s.lutStack = std::move(state.lutStack);
        s.secondaries = std::move(state.secondaries);
    }
    const SavedVersions saved = m_versions.value(clipID);
    s.colorVersions = saved.versions;
    s.activeColorVersionID = saved.active;
    return s;
}

void ClipColorSessionStore::update(const QString& clipID, SavedVersions saved)
{
    // Saving the same content again emits nothing, for instance when the version already active is
    // restored.
    if (m_versions.value(clipID) == saved)
        return;
    m_versions.insert(clipID, std::move(saved));
    Q_EMIT changed(clipID);
}

bool ClipColorSessionStore::write(const QString& clipID, const AdvancedColorState& state, const QString& name)
{
    const auto timeline = m_store.currentTimeline();
    // Checked up front, so false means only that the clip is gone; a state that changes nothing
    // still returns true.
    if (!timeline || !findClip(*timeline, clipID))
        return false;
    // The callback captures the state and name by reference, so it may run only while this call is
    // in progress.
    m_store.editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            Timeline after = t;
            // The edit is tried on a copy, and null is returned in place of a command when the
            // copy ends up equal to the original.
            if (!mutateClip(after, id, [&](Clip& clip) { return state.writeInto(clip); }) || after == t)
                return nullptr;
            return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
        },
        name);
    return true;
}

void ClipColorSessionStore::addLUT(const QString& clipID, const ColorLUT& lut)
{
    const ClipColorSession s = session(clipID);
    // The state carries both parts, so the current secondaries go along unchanged with the new
    // slot.
    AdvancedColorState state{s.lutStack, s.secondaries};
    state.addLUT(lut);
    write(clipID, state, QStringLiteral("Add LUT: ") + lut.name);
}

void ClipColorSessionStore::setLUTStack(const QString& clipID, const LUTStack& stack)
{
    const ClipColorSession s = session(clipID);
    // Setting the stack the clip already has makes no edit, and so no empty undo step.
    if (s.lutStack != stack)
        write(clipID, AdvancedColorState{stack, s.secondaries}, QStringLiteral("Advanced Color"));
}

void ClipColorSessionStore::setSecondaries(const QString& clipID, const QList<SecondaryColorCorrection>& secondaries)
{
    const ClipColorSession s = session(clipID);
    if (s.secondaries != secondaries)
        write(clipID, AdvancedColorState{s.lutStack, secondaries}, QStringLiteral("Advanced Color"));
}

std::optional<ColorVersion> ClipColorSessionStore::saveVersion(const QString& clipID)
{
    const auto timeline = m_store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    if (!clip) {
        qCInfo(lcColorSession) << "colour version not saved: the clip is not in the timeline";
        return std::nullopt;
    }
    const VideoGradeValues grade = VideoGradeValues::stored(*clip);
    const AdvancedColorState state = AdvancedColorState::of(*clip);
    SavedVersions saved = m_versions.value(clipID);
    ColorVersion v;
    v.id = newID();
    // Numbered from the count, so after two saved versions the next is "Version 3". Numbers do not
    // repeat for a clip, because this class never removes a version.
    v.name = QStringLiteral("Version ") + QString::number(saved.versions.size() + 1);
    v.createdAt = QDateTime::currentDateTime();
    v.lutStack = state.lutStack;
    v.secondaries = state.secondaries;
    // These nine values are read back one by one in restoreVersion; a control added to one list
    // must be added to the other, or it is lost between saving and restoring.
    v.exposure = grade[VideoGradeControl::exposure];
    v.contrast = grade[VideoGradeControl::contrast];
    v.brightness = grade[VideoGradeControl::brightness];
    v.highlights = grade[VideoGradeControl::highlights];
    v.shadows = grade[VideoGradeControl::shadows];
    v.saturation = grade[VideoGradeControl::saturation];
    v.hue = grade[VideoGradeControl::hue];
    v.temperature = grade[VideoGradeControl::temperature];
    v.tint = grade[VideoGradeControl::tint];
    saved.versions.append(v);
    saved.active = v.id;
    update(clipID, std::move(saved));
    return v;
}

bool ClipColorSessionStore::restoreVersion(const QString& clipID, const QString& versionID)
{
    SavedVersions saved = m_versions.value(clipID);
    const auto it = std::find_if(saved.versions.cbegin(), saved.versions.cend(),
                                 [&](const ColorVersion& v) { return v.id == versionID; });
    const auto timeline = m_store.currentTimeline();
    // Every check comes before the first change, so a failed restore leaves both the clip and its
    // active version alone.
    if (it == saved.versions.cend() || !timeline || !findClip(*timeline, clipID))
        return false;
    const ColorVersion version = *it;
    VideoGradeValues grade;
    grade[VideoGradeControl::exposure] = version.exposure;
    grade[VideoGradeControl::contrast] = version.contrast;
    grade[VideoGradeControl::brightness] = version.brightness;
    grade[VideoGradeControl::highlights] = version.highlights;
    grade[VideoGradeControl::shadows] = version.shadows;
    grade[VideoGradeControl::saturation] = version.saturation;
    grade[VideoGradeControl::hue] = version.hue;
    grade[VideoGradeControl::temperature] = version.temperature;
    grade[VideoGradeControl::tint] = version.tint;
    const AdvancedColorState state{version.lutStack, version.secondaries};
    const QString name = QStringLiteral("Restore Color Version");
    // The grade, the stack and the secondaries come back as one step.
    m_store.editClips(
        {clipID},
        [&](const Timeline& t, const QString& id) -> EditorStore::CommandPtr {
            Timeline after = t;
            const bool changed = mutateClip(after, id, [&](Clip& clip) {
                grade.writeInto(clip);
                // The stack and secondaries are rewritten only when they differ, so restoring a
                // version that changed just the grade leaves them untouched.
                if (AdvancedColorState::of(clip) != state)
                    state.writeInto(clip);
            });
            if (!changed)
                return nullptr;
            return std::make_shared<const TimelineSnapshotCommand>(name, t, after, false);
        },
        name);
    // Reached even when the clip already matched and no command was made: the version still
    // becomes the active one and the call reports success.
    saved.active = version.id;
    update(clipID, std::move(saved));
    return true;
}

} // namespace oryn
