#pragma once

#include "Export/UserExportPreset.h"

#include <QList>
#include <QObject>

namespace oryn {

class UserDefaults;

/// The user's export presets, in the order they were added, kept in the user
/// defaults under "oryn.export.userPresets" as one JSON array. Loaded once when
/// made; a stored value that does not decode as a whole leaves the list empty.
/// Every change is written at once. Main thread only.
class UserExportPresetStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.export.userPresets";

    explicit UserExportPresetStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The application's store, over the shared defaults.
    static UserExportPresetStore& shared();

    const QList<UserExportPreset>& presets() const { return m_presets; }
    /// Replaces the preset with the same id in place, or appends it; then persists.
    void save(const UserExportPreset& preset);
    /// Removes every preset with `id`, keeping the order of the rest; then persists.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    void load();
    void persist();

    UserDefaults& m_defaults;
    QList<UserExportPreset> m_presets;
};

} // namespace oryn
