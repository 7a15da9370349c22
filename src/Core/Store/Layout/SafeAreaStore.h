#pragma once

#include "Core/Models/Titles/SafeAreaConfig.h"
#include "Platform/Foundation/PersistedValue.h"

#include <QObject>

namespace oryn {

/// The stored form of SafeAreaStore: {"config": …, "isVisible": …}.
struct SafeAreaGuides {
    SafeAreaConfig config;
    bool isVisible = false;
    bool operator==(const SafeAreaGuides&) const = default;
};
JsonStatus fromJson(const Json& j, SafeAreaGuides& out);
Json toJson(const SafeAreaGuides& guides);

/// The viewer's safe-area guide configuration and whether the guides show, kept
/// under "oryn.viewer.safeAreaGuides.v1" as one JSON object {"config": …,
/// "isVisible": …}, PersistedKeys::safeAreaGuides(). A stored value that does not
/// read in full is kept aside (logged once) and the broadcast configuration,
/// hidden, is used. Main thread only;
/// changed() after every change.
class SafeAreaStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.viewer.safeAreaGuides.v1";

    explicit SafeAreaStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The process-wide store over the shared user defaults (or the substitute).
    static SafeAreaStore& shared();
    static void setShared(SafeAreaStore* store);

    const SafeAreaConfig& config() const { return m_stored.value().config; }
    bool isVisible() const { return m_stored.value().isVisible; }
    void setConfig(const SafeAreaConfig& config);
    void setVisible(bool visible);
    /// The preset's sizes (SafeAreaConfig::withPreset).
    void applyPreset(SafeAreaPreset preset);

Q_SIGNALS:
    void changed();

private:
    PersistedValue<SafeAreaGuides> m_stored;
};

} // namespace oryn
