#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Core/Store/Inspector/EffectsInspectorCallbacks.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class ORYNKeyerSection;

class ORYNAppliedEffectsStack;

/// The inspector's Effects tab: the clip's applied-effects stack, the strip of the
/// seventeen categories, a two-column grid of preset tiles for the selected
/// category (the user's saved presets first) and their count. A tile's click
/// applies it through the callbacks; dragging it carries "effect:" + its name. The
/// selected category is the tab's own state; the panel makes a new tab for each
/// clip, so it starts on the first category again.
class ORYNEffectsInspector : public QWidget {
    Q_OBJECT
public:
    explicit ORYNEffectsInspector(EffectsInspectorCallbacks callbacks, QWidget* parent = nullptr);

    void setClip(const std::optional<Clip>& clip);
    void setSavedPresets(const QStringList& names);
    void setSelectedCategory(const QString& category);
    const QString& selectedCategory() const { return m_category; }

    ORYNAppliedEffectsStack* stack() const { return m_stack; }
    ORYNKeyerSection* keyer() const { return m_keyer; }
    QAbstractButton* categoryButton(const QString& category) const;
    /// The tiles shown, in grid order.
    QList<QAbstractButton*> tiles() const;
    const QList<EffectCatalogueEntry>& shownPresets() const { return m_shown; }
    QLabel* footer() const { return m_footer; }

private:
    void syncCategories();
    void rebuildGrid();

    EffectsInspectorCallbacks m_callbacks;
    std::optional<Clip> m_clip;
    QStringList m_saved;
    QString m_category;
    QList<EffectCatalogueEntry> m_shown;
    ORYNAppliedEffectsStack* m_stack;
    ORYNKeyerSection* m_keyer = nullptr;
    QList<QAbstractButton*> m_categoryButtons;
    QScrollArea* m_strip = nullptr;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QLabel* m_footer;
};

} // namespace oryn
