#include "Core/Store/Audio/RoleAssignmentStore.h"

#include "Core/Engine/Timeline/AssignmentRoles.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

namespace oryn {

namespace {

// Sets the subrole of every primary-storyline clip `pick` names; whether any changed.
template <class Pick>
bool setRoles(Timeline& timeline, Pick pick)
{
    bool changed = false;
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        const Clip& clip = timeline.primaryStoryline.at(i);
        const std::optional<AssignmentAudioRole> role = pick(clip);
        if (!role)
            continue;
        const QString raw = rawValue(*role);
        if (clip.details().subrole == raw)
            continue;
        timeline.primaryStoryline[i].editDetails().subrole = raw;
        changed = true;
    }
    return changed;
}

} // namespace

RoleAssignmentStore::RoleAssignmentStore(EditorStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

RoleAssignmentStore::~RoleAssignmentStore()
{
    // The monitoring ends with the panel that shows it.
    m_store.viewState().setAssignmentMonitoring({});
}

void RoleAssignmentStore::setStemExportEnabled(bool enabled)
{
    if (enabled == m_stemExportEnabled)
        return;
    m_stemExportEnabled = enabled;
    Q_EMIT changed();
}

void RoleAssignmentStore::buildGroups(const Timeline& timeline)
{
    QList<AssignmentAudioRoleGroup> groups;
    for (const auto& c : EnumTraits<AssignmentAudioRole>::cases)
        groups.append(AssignmentAudioRoleGroup{c.value, {}, true, false});
    for (const Clip& clip : timeline.primaryStoryline) {
        if (AssignmentRoles::isSorted(clip))
            groups[qsizetype(AssignmentRoles::roleOf(clip))].clips.append(clip);
    }
    m_groups = std::move(groups);
    publishMonitoring();
    Q_EMIT changed();
}

void RoleAssignmentStore::refresh()
{
    if (const auto timeline = m_store.currentTimeline())
        buildGroups(*timeline);
}

void RoleAssignmentStore::toggleEnable(const QString& role)
{
    for (AssignmentAudioRoleGroup& group : m_groups) {
        if (group.id() == role) {
            group.isEnabled = !group.isEnabled;
            publishMonitoring();
            Q_EMIT changed();
            return;
        }
    }
}

void RoleAssignmentStore::soloRole(const QString& role)
{
    for (AssignmentAudioRoleGroup& group : m_groups)
        group.soloMode = group.id() == role;
    publishMonitoring();
    Q_EMIT changed();
}

void RoleAssignmentStore::requestAssignment(const QString& clipID)
{
    m_assigningClipID = clipID;
    m_showRoleAssigner = true;
    Q_EMIT changed();
}

void RoleAssignmentStore::closeAssigner()
{
    if (!m_showRoleAssigner)
        return;
    m_showRoleAssigner = false;
    Q_EMIT changed();
}

bool RoleAssignmentStore::assignRole(AssignmentAudioRole role, const QString& clipID)
{
    const auto before = m_store.currentTimeline();
    if (!before)
        return false;
    Timeline after = *before;
    if (!setRoles(after, [&](const Clip& clip) { return clip.id == clipID ? std::optional(role) : std::nullopt; }))
        return false;
    m_store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Assign Role"), *before, after, false));
    return true;
}

bool RoleAssignmentStore::autoAssignRoles()
{
    const auto before = m_store.currentTimeline();
    if (!before) {
        m_notice = QStringLiteral("Open a timeline first.");
        Q_EMIT changed();
        return false;
    }
    Timeline after = *before;
    const bool changed = setRoles(after, [](const Clip& clip) -> std::optional<AssignmentAudioRole> {
        if (!AssignmentRoles::isSorted(clip))
            return std::nullopt;
        return AssignmentRoles::roleForName(clip.name);
    });
    if (changed)
        m_store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Auto-Assign Roles"), *before,
                                                                        after, false));
    m_notice = changed ? QStringLiteral("Roles assigned from the clips' names.")
                       : QStringLiteral("No clip's name suggests another role: nothing was changed.");
    refresh();
    Q_EMIT this->changed();
    return changed;
}

std::optional<Timeline> RoleAssignmentStore::currentTimeline() const
{
    return m_store.currentTimeline();
}

QString RoleAssignmentStore::clipName(const QString& clipID) const
{
    if (const auto timeline = m_store.currentTimeline()) {
        for (const Clip& clip : timeline->primaryStoryline) {
            if (clip.id == clipID)
                return clip.name;
        }
    }
    return QStringLiteral("Clip");
}

void RoleAssignmentStore::publishMonitoring()
{
    TimelineRoleMute::AssignmentMonitoring monitoring;
    for (const AssignmentAudioRoleGroup& group : std::as_const(m_groups)) {
        if (!group.isEnabled)
            monitoring.disabled.insert(group.id());
        if (group.soloMode)
            monitoring.soloed.insert(group.id());
    }
    m_store.viewState().setAssignmentMonitoring(std::move(monitoring));
}

} // namespace oryn
