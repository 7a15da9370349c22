#pragma once

#include "Core/Store/ColorGradePreset.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

#include <memory>

namespace oryn {

/// The user's saved colour grades, kept under PersistedKeys::colorGradePresets()
/// for every project. Every panel that lists, saves or removes grade presets reads
/// and writes this one list.
///
/// One list per defaults, as CustomRoleStore. Main thread only.
class ColorGradePresetStore : public QObject {
    Q_OBJECT

public:
    explicit ColorGradePresetStore(UserDefaults& defaults, QObject* parent = nullptr);
    /// The store of `defaults`, made on first use and kept while anyone holds it.
    static std::shared_ptr<ColorGradePresetStore> forDefaults(UserDefaults& defaults);

    const QList<ColorGradePreset>& presets() const { return m_presets.items(); }
    /// Appends a preset with a new id, dated now.
    void save(const QString& name, const GradeParams& grade);
    void remove(const QString& id);
    /// Replaces the whole list (a panel that reorders or renames).
    void setPresets(QList<ColorGradePreset> presets);

Q_SIGNALS:
    void changed();

private:
    PersistedList<ColorGradePreset> m_presets;
};

} // namespace oryn
