#pragma once

#include "Core/Models/SafeAreaConfig.h"

#include <QObject>

namespace oryn {

class UserDefaults;

/// The viewer's safe-area guide configuration and whether the guides show, kept
/// under "oryn.viewer.safeAreaGuides.v1" as one JSON object {"config": …,
/// "isVisible": …}. A stored value that does not read in full is ignored whole
/// (logged once) and the broadcast configuration, hidden, is used. Main thread only;
/// changed() after every change.
class SafeAreaStore : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDefaultsKey = "oryn.viewer.safeAreaGuides.v1";

    explicit SafeAreaStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The process-wide store over the shared user defaults (or the substitute).
    static SafeAreaStore& shared();
    static void setShared(SafeAreaStore* store);

    const SafeAreaConfig& config() const { return m_config; }
    bool isVisible() const { return m_visible; }
    void setConfig(const SafeAreaConfig& config);
    void setVisible(bool visible);
    /// The preset's sizes (SafeAreaConfig::withPreset).
    void applyPreset(SafeAreaPreset preset);

Q_SIGNALS:
    void changed();

private:
    void save();

    UserDefaults& m_defaults;
    SafeAreaConfig m_config;
    bool m_visible = false;
};

} // namespace oryn
