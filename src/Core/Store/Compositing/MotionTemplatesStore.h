#pragma once

#include "Core/Models/Animation/MotionTemplate.h"
#include "Core/Store/FavoriteNames.h"
#include "Platform/Foundation/PersistedValue.h"

#include <QObject>

#include <optional>

namespace oryn {

class UserDefaults;

/// The motion templates panel's library: the 27 built-in templates (new ids with
/// every store), the filters (category, search text, favourites only) and the
/// template whose tile was pressed last, kept as a copy.
///
/// Favourites are kept in the settings by template name, so they outlive the
/// panel and the ids made with each library.
///
/// Main thread only; every change emits changed(), nothing when nothing changed.
class MotionTemplatesStore : public QObject {
    Q_OBJECT
public:
    explicit MotionTemplatesStore(UserDefaults& defaults, QObject* parent = nullptr);

    /// The built-in templates of a fresh library, in catalogue order, none a favourite.
    static QList<MotionTemplate> catalogue();
    /// The category's parameters, each with a new id.
    static QList<TemplateParam> defaultParams(MotionTemplate::TemplateCategory category);

    const QList<MotionTemplate>& templates() const { return m_templates; }
    std::optional<MotionTemplate::TemplateCategory> selectedCategory() const { return m_category; }
    QString searchText() const { return m_search; }
    bool favoritesOnly() const { return m_favoritesOnly; }
    const std::optional<MotionTemplate>& selectedTemplate() const { return m_selected; }

    void setSelectedCategory(std::optional<MotionTemplate::TemplateCategory> category);
    void setSearchText(const QString& text);
    void setFavoritesOnly(bool only);
    /// Keeps a copy of the template; a later favourite mark does not reach it.
    void select(const MotionTemplate& value);

    /// The templates that pass the category, favourites and search tests (the name
    /// or a tag holds the text, ignoring case; the text as typed), in order.
    QList<MotionTemplate> filteredTemplates() const;
    /// Flips the favourite mark of the template with `id` and keeps it in the
    /// settings; an id no template has changes nothing.
    void toggleFavorite(const QString& id);

Q_SIGNALS:
    void changed();

private:
    QList<MotionTemplate> m_templates;
    std::optional<MotionTemplate::TemplateCategory> m_category;
    QString m_search;
    bool m_favoritesOnly = false;
    std::optional<MotionTemplate> m_selected;
    PersistedValue<FavoriteNames> m_favorites;
};

} // namespace oryn
