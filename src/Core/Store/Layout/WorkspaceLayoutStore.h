#pragma once

#include "Core/Models/WorkspaceLayout.h"

#include <QList>
#include <QObject>

namespace oryn {

class UserDefaults;

/// The saved workspace layouts and the active one, kept in the user defaults under
/// "oryn.layout.workspaceLayouts.v1" (a JSON array) and
/// "oryn.layout.activeWorkspaceLayout.v1" (the id). Four built-in layouts come first
/// and cannot be removed. A stored list that does not read is ignored whole (logged
/// once, left in place until the next change); an active id that names no layout
/// falls back to the first. Main thread only; changed() after every change.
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
    void save();

    UserDefaults& m_defaults;
    QList<WorkspaceLayout> m_layouts;
    QString m_active;
};

} // namespace oryn
