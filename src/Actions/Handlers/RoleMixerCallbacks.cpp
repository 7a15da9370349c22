/*
 * Applies the role mixer's fader, mute and solo moves and the roles editor's additions and
 * removals. Mute, solo and fader positions live in the store's view state, while a fader move also
 * rewrites clip volumes in the current timeline through an undoable command. Successive moves of
 * one fader share a gesture that holds the starting volumes and a merge key. It lasts until the
 * fader is released, another role is moved, or the undo stack shows a different newest step.
 */
#include "Actions/Handlers/RoleMixerCallbacks.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipRoleRule.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

// Not a guard against NaN, which would pass through; callers test for finite numbers first.
double clamp02(double v)
{
    return std::clamp(v, 0.0, 2.0);
}

template <class Visit>
void forEachClip(const Timeline& timeline, Visit visit)
{
    for (const Clip& clip : timeline.primaryStoryline)
        visit(clip);
    for (const Clip& clip : timeline.connectedClips)
        visit(clip);
}

} // namespace

bool RoleMixerCallbacks::hasRole(const Clip& clip, const QString& role)
{
    return ClipRoleRule::hasRole(clip, role);
}

QString RoleMixerCallbacks::undoName(const QString& role)
{
    // Lowering everything first means capitals inside a word are lost: "SFX" becomes "Adjust Sfx
    // Volume", and "music bed" becomes "Adjust Music Bed Volume".
    QString words = role.toLower();
    bool start = true;
    for (QChar& c : words) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return QStringLiteral("Adjust ") + words + QStringLiteral(" Volume");
}

double RoleMixerCallbacks::clampedMaster(double value, double current)
{
    return std::isfinite(value) ? clamp02(value) : current;
}

void RoleMixerCallbacks::roleVolumeChanged(const PanelApplyContext& context, const QString& role, double volume)
{
    if (!std::isfinite(volume))
        return;
    const double v = clamp02(volume);
    TimelineViewState& view = context.store.viewState();
    QMap<QString, double> volumes = view.audioRoleVolumes();
    // A role missing from the map counts as unity.
    const double stored = volumes.value(role, 1.0);
    const std::optional<Timeline> timeline = context.store.currentTimeline();

    // Another edit since this drag's last step ends the drag: its volumes are stale.
    const auto& undo = context.store.undoStack();
    // Kept purely for its identity: the pointer is compared and not dereferenced.
    const void* top = undo.isEmpty() ? nullptr : undo.last().get();
    if (m_gesture && m_gesture->lastStep != top)
        m_gesture.reset();
    if (!m_gesture || m_gesture->role != role) {
        Gesture g;
        g.role = role;
        g.roleVolume = std::isfinite(stored) ? stored : 1.0;
        // A fresh id per drag, so two drags of the same role carry different keys and don't fold
        // into one undo step.
        g.mergeKey = QStringLiteral("roleVolume:") + newUuidString();
        g.lastStep = top;
        if (timeline) {
            forEachClip(*timeline, [&](const Clip& clip) {
                if (hasRole(clip, role) && !g.clipVolumes.contains(clip.id))
                    g.clipVolumes.insert(clip.id, clip.details().audio.volume);
            });
        }
        // A role brought to silence earlier: its clips start again from the volumes
        // they had before, and the role counts as unity.
        if (g.roleVolume <= 0.001) {
            const QHash<QString, double> before = EditorOverlayStore::of(context.store).silencedClipVolumes(role);
            for (auto it = g.clipVolumes.begin(); it != g.clipVolumes.end(); ++it) {
                // Written as "not greater" so that a NaN volume is replaced as well. A clip that
                // has been raised above silence since then keeps its present volume.
                if (!(it.value() > 0.001) && before.contains(it.key()))
                    it.value() = before.value(it.key());
            }
            // With the restored volumes as the start, unity makes the fader act on them directly:
            // at 0.5 a clip that once had 0.8 gets 0.4.
            g.roleVolume = 1.0;
        }
        m_gesture = std::move(g);
    }
    // Stores the volumes from the start of the drag, not the scaled ones, which are about to
    // become zero or nearly so.
    if (v <= 0.001 && m_gesture->roleVolume > 0.001)
        EditorOverlayStore::of(context.store).rememberSilencedClipVolumes(role, m_gesture->clipVolumes);
    // Done before the timeline is looked at, so the fader position is kept even when no timeline
    // is open.
    volumes.insert(role, v);
    view.setAudioRoleVolumes(volumes);
    if (!timeline)
        return;

    // Back within a hair of where the drag began: every clip gets its own volume back.
    const double base = m_gesture->roleVolume;
    // For a drag begun at 0.8, moving to 0.4 gives 0.5, and a clip that began at 1.2 goes to 0.6.
    // Scaling from the starting volumes keeps clamping from piling up: a clip at 1.5 held to 2 by
    // a ratio of 2 is back at 1.5 when the fader returns.
    const double ratio = std::abs(v - base) <= 0.01 ? 1.0 : (base <= 0.001 ? v : v / base);
    Timeline after = *timeline;
    for (auto it = m_gesture->clipVolumes.cbegin(); it != m_gesture->clipVolumes.cend(); ++it) {
        // Looked up again by id at every move; a clip no longer in the timeline is skipped.
        Clip* clip = PanelApply::findClip(after, it.key());
        if (!clip || !std::isfinite(it.value()))
            continue;
        const double scaled = clamp02(ratio * it.value());
        if (clip->details().audio.volume != scaled)
            clip->editDetails().audio.volume = scaled;
    }
    // A move that changes no clip, such as one for a role without clips, leaves no undo step.
    if (after == *timeline)
        return;
    context.store.execute(std::make_shared<const TimelineSnapshotCommand>(undoName(role), *timeline, after, false),
                          m_gesture->mergeKey);
    // Read again after the drag's own step has landed; otherwise the next move would take that
    // step for someone else's edit and start a new drag.
    m_gesture->lastStep = undo.isEmpty() ? nullptr : undo.last().get();
}

void RoleMixerCallbacks::endGesture()
{
    m_gesture.reset();
}

void RoleMixerCallbacks::toggleMute(const PanelApplyContext& context, const QString& role)
{
    QSet<QString> roles = context.store.viewState().audioRoleMuted();
    // remove returns false when the role wasn't in the set, which makes this a toggle.
    if (!roles.remove(role))
        roles.insert(role);
    context.store.viewState().setAudioRoleMuted(std::move(roles));
}

void RoleMixerCallbacks::toggleSolo(const PanelApplyContext& context, const QString& role)
{
    QSet<QString> roles = context.store.viewState().audioRoleSoloed();
    if (!roles.remove(role))
        roles.insert(role);
    context.store.viewState().setAudioRoleSoloed(std::move(roles));
}

void RoleMixerCallbacks::addRole(const PanelApplyContext& context, const QString& role)
{
    CustomRoleStore::forDefaults(context.store.defaults())->add(role);
}

void RoleMixerCallbacks::removeRole(const PanelApplyContext& context, const QString& role)
{
    CustomRoleStore::forDefaults(context.store.defaults())->remove(role);
}

} // namespace oryn
