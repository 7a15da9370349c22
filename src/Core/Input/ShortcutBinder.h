#pragma once

#include "Core/Input/KeyCombo.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

class ShortcutRouter;
class ShortcutStore;

/// Makes the shortcut store's overrides the keys that run their commands.
///
/// A command's key is its override, else the key its menu item or hidden button
/// installs (whatever the table's default says). An override moves the command's
/// bindings in the router (ShortcutRouter::setCommandKey): the old key no longer
/// runs it, the new one does, ahead of anything else on that key; of two commands
/// given one key the later assignment takes it. A command that only has a slot (no
/// menu key, no hidden button) gets a binding that calls the slot. Ids that name
/// neither are not bindable: their overrides are kept but bind nothing.
///
/// Overrides act at once (the binder follows the store's changes) and after a
/// restart (the store loads them, the binder applies them when made). Main thread only.
class ShortcutBinder : public QObject {
    Q_OBJECT
public:
    /// How the binder reaches the command slots of the editor.
    struct SlotAccess {
        std::function<bool(const QString&)> isSlot; ///< the id names a slot
        std::function<bool(const QString&)> isBound; ///< the slot holds a handler now
        std::function<void(const QString&)> call;
    };

    ShortcutBinder(ShortcutStore& store, ShortcutRouter& router, SlotAccess access, QObject* parent = nullptr);
    ~ShortcutBinder() override;

    /// Whether a key recorded for the command can run it.
    bool isBindable(const QString& id) const;
    /// The combination that runs the command now; none without a key.
    std::optional<KeyCombo> liveKey(const QString& id) const;
    /// The other command whose override took the key this command would have, or
    /// empty: the remap panel marks such a row.
    QString shadowedBy(const QString& id) const;
    /// The ids whose overrides bind nothing (not bindable or unreadable key strings).
    const QStringList& unboundOverrides() const { return m_unbound; }

    /// Pushes the store into the router again (after the router's table changed).
    void apply();

Q_SIGNALS:
    /// After every apply: the keys that run commands may have changed.
    void applied();

private:
    void removeSlotBindings();

    ShortcutStore& m_store;
    QPointer<ShortcutRouter> m_router;
    SlotAccess m_slots;
    QStringList m_slotBindings;
    QStringList m_unbound;
    bool m_applying = false;
    bool m_reapplyPending = false;
};

} // namespace oryn
