#pragma once

#include "Core/Store/ColorGradePreset.h"
#include "Core/Store/FavoriteGradePresets.h"
#include "Platform/Foundation/PersistedList.h"
#include "Platform/Foundation/PersistedValue.h"

#include <QStringList>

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

    /// The grade preset library's presets kept here, newest first.
    QList<ClipColorGradePreset> looks() const;
    /// Keeps a library preset (saved or imported), by its id: a new one goes first.
    void keepLook(const ClipColorGradePreset& look);
    /// The names of the built-in looks marked as favourites.
    const QStringList& favoriteBuiltIns() const { return m_favorites.value().names; }
    void setBuiltInFavorite(const QString& name, bool favorite);

Q_SIGNALS:
    void changed();

private:
    PersistedList<ColorGradePreset> m_presets;
    PersistedValue<FavoriteGradePresets> m_favorites;
};

} // namespace oryn
