#pragma once

#include "Platform/Foundation/PersistedList.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// The user's own keys for the commands of ShortcutEntry::catalog(): one key string
/// per command id the user changed. Kept in the user defaults under
/// "oryn.shortcuts.v1" (PersistedKeys::shortcuts()) as one JSON object of strings,
/// written after every change. A stored member that is not text is logged, left out
/// and written back unchanged by every save (until the user sets that command's key);
/// a stored value that is not an object is kept aside whole and none is used.
///
/// The store records choices; ShortcutBinder makes them the keys that run the
/// commands. Stored key strings are kept exactly as recorded; the conflict test
/// compares their canonical forms (KeyGlyphs::canonical), so "⌥⌘T" and "⌘⌥T" are one key.
///
/// Main thread only; changed() follows every set, reset and resetAll.
class ShortcutStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.shortcuts.v1";

    explicit ShortcutStore(UserDefaults& defaults, QObject* parent = nullptr);

    /// The process-wide store over the shared user defaults (or the substitute).
    static ShortcutStore& shared();
    /// Substitutes `store` (not owned) for the shared one; nullptr restores it.
    static void setShared(ShortcutStore* store);

    /// Command id to key string, for every command the user changed (also ids that
    /// are not in the table: they are kept and saved, never shown).
    const QMap<QString, QString>& overrides() const { return m_overrides; }
    bool hasOverride(const QString& id) const { return m_overrides.contains(id); }
    /// The overridden ids, the one set last at the end; the stored object keeps this
    /// order, so it holds after a restart too.
    const QStringList& assignmentOrder() const { return m_order; }

    /// The override, else the default key of the command's first table row, else "".
    QString currentKey(const QString& id) const;

    /// Stores `key` as the command's key, whatever it is (the default, empty, taken).
    void set(const QString& id, const QString& key);
    /// Removes the command's override.
    void reset(const QString& id);
    /// Removes every override and the stored value.
    void resetAll();

    /// The name of the first table row, other than the command `excluding`, whose
    /// current key is `key` (compared in canonical form); none for an empty key.
    std::optional<QString> conflict(const QString& key, const QString& excluding) const;

Q_SIGNALS:
    void changed();

private:
    /// Takes the stored list's overrides and order.
    void adopt();

    PersistedList<PersistedMember<QString>> m_stored;
    QMap<QString, QString> m_overrides;
    QStringList m_order;
};

} // namespace oryn
