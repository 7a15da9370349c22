#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QHash>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;

/// The audio role mixer's and the roles editor's callbacks. The role volume
/// rescales the volume of every clip of the role; one fader drag is one undo step,
/// and each clip's volume is worked out from what it was when the drag began, so
/// dragging to 0 and back gives every clip its volume back.
class RoleMixerCallbacks {
public:
    static constexpr const char* mixerFlag = "showAudioRoleMixer";
    static constexpr const char* rolesEditorFlag = "showRolesEditor";

    /// The one role rule of the mixer and the timeline's role lists: the clip's
    /// semantic role equals the role, ignoring case.
    static bool hasRole(const Clip& clip, const QString& role);
    /// "Adjust " + the role with each word capitalised + " Volume".
    static QString undoName(const QString& role);

    /// The master fader, clamped to 0 … 2; a value that is not a number is not taken.
    static double clampedMaster(double value, double current);

    /// The role's fader moved to `volume` (clamped to 0 … 2). The store's role map
    /// takes the value; unless it moved by 0.01 or less since the drag began, every
    /// clip of the role gets its volume at the drag's start times the ratio of the
    /// new value to the role's value then (clamped to 0 … 2), folded into the drag's
    /// one step. A drag that takes the role to silence keeps its clips' volumes for
    /// the editor session (EditorOverlayStore); a later drag from silence starts from
    /// them with the role at unity, so going to 0 and back never leaves the clips
    /// silent. Not a finite number: nothing happens.
    void roleVolumeChanged(const PanelApplyContext& context, const QString& role, double volume);
    /// The fader was let go: the next move starts a new drag (and undo step).
    void endGesture();

    static void toggleMute(const PanelApplyContext& context, const QString& role);
    static void toggleSolo(const PanelApplyContext& context, const QString& role);
    static void addRole(const PanelApplyContext& context, const QString& role);
    static void removeRole(const PanelApplyContext& context, const QString& role);

private:
    struct Gesture {
        QString role;
        double roleVolume = 1.0;
        QHash<QString, double> clipVolumes;
        QString mergeKey;
        /// The newest undo step when this drag last looked: another one means the
        /// document changed under the drag.
        const void* lastStep = nullptr;
    };
    std::optional<Gesture> m_gesture;
};

} // namespace oryn
