#pragma once

#include "Core/Store/EffectPreset.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

#include <memory>

namespace oryn {

/// The user's saved effect stacks, newest first, kept under
/// PersistedKeys::effectPresets() for every project: the inspector's effect list
/// offers them by name.
///
/// One list per defaults, as ColorGradePresetStore. Main thread only.
class EffectPresetStore : public QObject {
    Q_OBJECT

public:
    explicit EffectPresetStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The store of `defaults`, made on first use and kept while anyone holds it.
    static std::shared_ptr<EffectPresetStore> forDefaults(UserDefaults& defaults);

    const QList<EffectPreset>& presets() const { return m_presets.items(); }
    /// The names, newest first (a name saved twice is listed twice).
    QStringList names() const;
    /// The newest preset with the name, or null.
    const EffectPreset* named(const QString& name) const;
    /// Puts a preset with a new id at the front.
    void save(const QString& name, const QList<Effect>& effects);

Q_SIGNALS:
    void changed();

private:
    PersistedList<EffectPreset> m_presets;
};

} // namespace oryn
