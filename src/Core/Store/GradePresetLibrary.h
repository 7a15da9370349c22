#pragma once

#include "Core/Models/Color/ClipColorGradePreset.h"

#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class ColorGradePresetStore;

/// The grade preset panel's library: the user's saved and imported presets (kept
/// in the one grade-preset list, `ColorGradePresetStore`, newest first) followed
/// by the fifteen built-in looks, with the category, favourites and text filters,
/// the highlighted preset and the save sheet's name. Favourite marks are kept
/// too: a user preset's in its record, a built-in look's by its name. Main thread
/// only; every change emits `changed`.
class GradePresetLibrary : public QObject {
    Q_OBJECT
public:
    using Category = ClipColorGradePreset::GradeCategory;

    explicit GradePresetLibrary(std::shared_ptr<ColorGradePresetStore> store, QObject* parent = nullptr);
    ~GradePresetLibrary() override;

    /// User presets first (newest first), then the built-ins in catalogue order.
    QList<ClipColorGradePreset> presets() const;
    /// The presets that pass the category, favourites and text filters, in order.
    QList<ClipColorGradePreset> filteredPresets() const;
    std::optional<ClipColorGradePreset> preset(const QString& id) const;

    std::optional<Category> selectedCategory() const { return m_category; }
    void setSelectedCategory(std::optional<Category> category);
    const QString& searchText() const { return m_search; }
    void setSearchText(const QString& text);
    bool favoritesOnly() const { return m_favoritesOnly; }
    void setFavoritesOnly(bool on);
    const std::optional<QString>& selectedID() const { return m_selected; }
    void setSelectedID(const std::optional<QString>& id);
    const QString& savePresetName() const { return m_saveName; }
    void setSavePresetName(const QString& name);

    /// Flips the favourite mark of the preset with `id` and keeps it.
    void toggleFavorite(const QString& id);
    /// Keeps a copy of `grade` named `name` as a new user preset, first in the list.
    void saveCurrentGrade(const QString& name, const ClipColorGradePreset& grade);
    /// Reads a `.oryncg` file and keeps its preset as a new user preset; the reason
    /// ("This file is not a grade preset: …") when it is not one.
    std::optional<QString> importFile(const QString& path);
    /// Removes a user preset; built-ins cannot be removed.
    void remove(const QString& id);

Q_SIGNALS:
    void changed();

private:
    std::shared_ptr<ColorGradePresetStore> m_store;
    QList<ClipColorGradePreset> m_builtIns;
    std::optional<Category> m_category;
    QString m_search;
    bool m_favoritesOnly = false;
    std::optional<QString> m_selected;
    QString m_saveName;
};

} // namespace oryn
