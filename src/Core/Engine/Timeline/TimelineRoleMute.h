#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QMap>
#include <QSet>
#include <QString>

namespace oryn {

struct Clip;

/// What the viewer and the exporter let be heard. A clip is silent when it is
/// muted itself or when its audio role is muted; both players then leave its
/// sound out (its picture stays).
///
/// A clip's role here is its semantic role when it has one (the role the inspector
/// and the role mixer show), else the role of its audio settings; names compare
/// ignoring letter case. A clip that nests a timeline (NestedTimelines) sounds as
/// the clips it nests, so a role silences those clips of it, wherever they are
/// nested, and never the nesting clip as a whole.
namespace TimelineRoleMute {

/// The role a clip is muted and soloed by.
QString heardRole(const Clip& clip);

/// Whether the clip's sound is heard while `mutedRoles` are muted.
bool isAudible(const Clip& clip, const QSet<QString>& mutedRoles);

/// The timeline with every clip of a muted role marked muted, so a consumer that
/// only knows clip mute silences it too. Clips of audible roles are not copied; a
/// clip that nests one of `nested` is left as it is (see `appliedNested`).
Timeline applied(Timeline timeline, const QSet<QString>& mutedRoles, const QMap<QString, Timeline>& nested);

/// The nested timelines with `applied` on each: what the clips nesting them sound
/// as while `mutedRoles` are muted.
QMap<QString, Timeline> appliedNested(QMap<QString, Timeline> nested, const QSet<QString>& mutedRoles);

/// The roles playback silences: the muted ones and, while some roles are soloed,
/// every role of the timeline's clips, or of the clips they nest, that is not
/// soloed. Soloing a role that no clip has silences the others all the same.
QSet<QString> heardMutes(const Timeline& timeline, const QMap<QString, Timeline>& nested,
                         const QSet<QString>& mutedRoles, const QSet<QString>& soloedRoles);

/// The role assignment's monitoring: the assignment roles (raw values) whose
/// clips are not heard, and those heard alone.
struct AssignmentMonitoring {
    QSet<QString> disabled;
    QSet<QString> soloed;
    bool operator==(const AssignmentMonitoring&) const = default;
};

/// The ids of the clips the role assignment's monitoring silences: the sorted
/// clips (audio clips of the primary storyline) of a disabled role and, while
/// some roles are soloed, every clip that is not a sorted clip of a soloed role.
QSet<QString> assignmentSilenced(const Timeline& timeline, const AssignmentMonitoring& monitoring);

/// The ids of the clips lane mute and solo silence: every clip on a muted lane
/// and, while some lanes are soloed, every clip on a lane that is not. A clip's
/// lane is 0 on the primary storyline, else its layer index (the lane gutter's ids).
QSet<QString> laneSilenced(const Timeline& timeline, const QSet<qint64>& mutedLanes, const QSet<qint64>& soloedLanes);

/// The timeline with the clips of those ids marked muted.
Timeline silencing(Timeline timeline, const QSet<QString>& clipIDs);

} // namespace TimelineRoleMute

} // namespace oryn
