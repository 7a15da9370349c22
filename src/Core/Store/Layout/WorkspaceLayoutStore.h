#pragma once

#include "Core/Models/Workspace/WorkspaceLayout.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

namespace oryn {

/// The saved workspace layouts and the active one, kept in the user defaults under
/// "oryn.layout.workspaceLayouts.v1" (PersistedKeys::workspaceLayouts(), a JSON
/// array of the user's own) and "oryn.layout.activeWorkspaceLayout.v1" (the id).
/// Four built-in layouts come first and cannot be removed. A stored layout that
/// does not read is logged, left out and written back unchanged by every save; an
/// active id that names no layout falls back to the first. Main thread only; changed() after every change.
class WorkspaceLayoutStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.layout.workspaceLayouts.v1";
    static constexpr const char* kActiveKey = "oryn.layout.activeWorkspaceLayout.v1";

    explicit WorkspaceLayoutStore(UserDefaults& defaults, QObject* parent = nullptr);

    static QList<WorkspaceLayout> builtIns();

    const QList<WorkspaceLayout>& layouts() const { return m_layouts; }
    const QString& activeLayoutID() const { return m_active; }
    const WorkspaceLayout* find(const QString& id) const;

    /// Adds a layout (a user's); false for an id already there.
    bool add(const WorkspaceLayout& layout);
    /// Replaces the layout with the same id (a renamed or re-captured one).
    bool update(const WorkspaceLayout& layout);
    /// Removes a user's layout; built-in ones stay.
    bool remove(const QString& id);
    bool setActive(const QString& id);

Q_SIGNALS:
    void changed();

private:
    /// Takes the stored layouts after the built-in ones.
    void merge();
    void saveActive();

    UserDefaults& m_defaults;
    PersistedList<WorkspaceLayout> m_own;
    QList<WorkspaceLayout> m_layouts;
    QString m_active;
};

} // namespace oryn
