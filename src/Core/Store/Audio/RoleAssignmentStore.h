#pragma once

#include "Core/Store/Audio/AssignmentAudioRoleGroup.h"

#include <QObject>

#include <optional>

namespace oryn {

class EditorStore;
struct Timeline;

/// The role assignment panel's store: the six role groups of a timeline's audio
/// clips (primary storyline, in timeline order), the role picker's state and the
/// stems option.
///
/// Assigning writes the role into the clips' subrole on the current timeline
/// (a compound clip's timeline too) as one undo step "Assign Role"; the automatic
/// assignment is one step "Auto-Assign Roles". Enable and solo are monitoring:
/// they reach playback through the editor's view state and never the document;
/// rebuilding the groups, and the store's end, clear them. Main thread only.
class RoleAssignmentStore : public QObject {
    Q_OBJECT
public:
    explicit RoleAssignmentStore(EditorStore& store, QObject* parent = nullptr);
    ~RoleAssignmentStore() override;

    const QList<AssignmentAudioRoleGroup>& roleGroups() const { return m_groups; }
    bool showRoleAssigner() const { return m_showRoleAssigner; }
    const std::optional<QString>& assigningClipID() const { return m_assigningClipID; }
    bool stemExportEnabled() const { return m_stemExportEnabled; }
    void setStemExportEnabled(bool enabled);

    /// Six groups in role order, all enabled, none solo.
    void buildGroups(const Timeline& timeline);
    /// buildGroups() on the editor's current timeline; nothing without one.
    void refresh();
    /// Flips the enable of the group whose role's raw value is exactly `role`.
    void toggleEnable(const QString& role);
    /// Makes the group of that raw value the only solo one; another text clears every solo.
    void soloRole(const QString& role);

    /// Opens the picker for a clip.
    void requestAssignment(const QString& clipID);
    void closeAssigner();

    /// Sets the role of the current timeline's primary-storyline clips with that
    /// id, as one undo step; false when nothing changed.
    bool assignRole(AssignmentAudioRole role, const QString& clipID);
    /// Gives every audio clip of the current timeline's primary storyline the role
    /// its name suggests, as one undo step, then rebuilds the groups.
    bool autoAssignRoles();
    /// What the last automatic assignment did, for the panel to say; empty before one.
    const QString& notice() const { return m_notice; }

    /// The editor's current timeline (a compound clip's while one is open).
    std::optional<Timeline> currentTimeline() const;

    /// The name of the first clip of the current timeline's primary storyline with
    /// that id; "Clip" without one.
    QString clipName(const QString& clipID) const;

Q_SIGNALS:
    void changed();

private:
    void publishMonitoring();

    EditorStore& m_store;
    QList<AssignmentAudioRoleGroup> m_groups;
    bool m_showRoleAssigner = false;
    std::optional<QString> m_assigningClipID;
    bool m_stemExportEnabled = false;
    QString m_notice;
};

} // namespace oryn
