#pragma once

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Store/Audio/AudioRoleRow.h"
#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <memory>

#include <optional>

namespace oryn {

class CustomRoleStore;
class EditorStore;

/// The audio roles list over the project: the built-in roles (Dialogue, Music,
/// Effects), the user's custom roles and any other role the timeline's clips carry,
/// with the editor's role mute and solo (monitoring: heard in playback, never in a
/// movie). Solo is exclusive. Adding and deleting roles edits the user's custom
/// roles. `analyse` measures each role's own clips as the mix renders them (on a
/// worker) and reports their loudness; it changes no mute.
///
/// Main thread only; `changed` fires for its own state and the editor's.
class AudioRolesStore : public QObject {
    Q_OBJECT
public:
    explicit AudioRolesStore(EditorStore& store, QObject* parent = nullptr);
    ~AudioRolesStore() override;

    QList<AudioRoleRow> roles() const;
    const std::optional<QString>& selectedRole() const { return m_selected; }
    void setSelectedRole(std::optional<QString> key);
    const QString& status() const { return m_status; }
    bool isAnalysing() const { return m_isAnalysing; }

    void toggleMute(const QString& key);
    void toggleSolo(const QString& key);
    /// Adds a custom role (trimmed, lower case); nothing for a blank name or one there already.
    bool addRole(const QString& name);
    /// Deletes a custom role; built-in roles stay. A deleted selection is cleared.
    void deleteRole(const QString& key);
    /// Measures every role with clips on the current timeline.
    void analyse(std::optional<AudioMixdownRequest> base);

    static QString displayName(const QString& key);

Q_SIGNALS:
    void changed();

private:
    using Measured = QHash<QString, std::optional<double>>;

    EditorStore& m_store;
    /// The user's roles, shared with every editor over the store's defaults.
    std::shared_ptr<CustomRoleStore> m_customRoles;
    std::optional<QString> m_selected;
    QString m_status;
    bool m_isAnalysing = false;
    QHash<QString, double> m_measured;
    JobSlot<std::expected<Measured, AudioMixdown::Error>> m_job;
};

} // namespace oryn
