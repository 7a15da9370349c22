#pragma once

#include "Export/UserExportPreset.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

namespace oryn {

/// The user's export presets, in the order they were added, kept under
/// PersistedKeys::userExportPresets(). A stored preset that does not read is kept
/// as stored and written back with every save; the others load. Every change is
/// written at once. Main thread only.
class UserExportPresetStore : public QObject {
    Q_OBJECT
public:
    explicit UserExportPresetStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The application's store, over the shared defaults.
    static UserExportPresetStore& shared();

    const QList<UserExportPreset>& presets() const { return m_presets.items(); }
    /// Stored presets that could not be read (kept, never shown).
    qsizetype unreadableCount() const { return m_presets.unreadableCount(); }
    /// Replaces the preset with the same id in place, or appends it; then persists.
    void save(const UserExportPreset& preset);
    /// Removes every preset with `id`, keeping the order of the rest; then persists.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    PersistedList<UserExportPreset> m_presets;
};

} // namespace oryn
