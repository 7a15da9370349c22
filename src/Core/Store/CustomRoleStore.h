#pragma once

#include "Platform/Foundation/PersistedList.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace oryn {

/// The roles a user added beside the built-in ones (dialogue, broll, music, sfx,
/// title), kept under PersistedKeys::customRoles() for every project.
///
/// One list per defaults: every editor over the same defaults shares the store
/// forDefaults() hands out, so a role added in one window is there in the other and
/// neither overwrites the other's additions. Main thread only.
class CustomRoleStore : public QObject {
    Q_OBJECT

public:
    explicit CustomRoleStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The store of `defaults`, made on first use and kept while anyone holds it.
    static std::shared_ptr<CustomRoleStore> forDefaults(UserDefaults& defaults);

    static const QStringList& builtInRoles();
    /// `text` without spaces and tabs at either end (line breaks are kept): how a
    /// typed role name is read.
    static QString trimmedSpacesAndTabs(const QString& text);

    const QList<QString>& roles() const { return m_roles.items(); }
    /// Adds `name` lower-cased and without surrounding spaces and tabs; nothing
    /// for an empty name, a built-in role or one already there.
    void add(const QString& name);
    void remove(const QString& role);

Q_SIGNALS:
    void changed();

private:
    PersistedList<QString> m_roles;
};

} // namespace oryn
