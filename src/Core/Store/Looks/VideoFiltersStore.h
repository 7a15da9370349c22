#pragma once

#include "Core/Models/Effects/VideoFilter.h"
#include "Core/Store/PanelKeptSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The video filters panel's store: the catalogue of 26 filters, browsing by
/// category and name, favourites and the panel's own list of applied filters.
/// Nothing here reaches a clip: the applied list stays in the panel (the filter
/// nodes themselves are in the effect registry, for the effects browser).
class VideoFiltersStore : public QObject {
    Q_OBJECT
public:
    explicit VideoFiltersStore(QObject* parent = nullptr);

    /// The catalogue with fresh ids, nothing favourite or applied.
    static QList<VideoFilter> builtInFilters();

    const QList<VideoFilter>& filters() const { return m_filters; }
    VideoFilterCategory selectedCategory() const { return m_category; }
    const QString& searchText() const { return m_search; }
    const std::optional<QString>& selectedFilterId() const { return m_selected; }
    const QList<VideoFilter>& appliedFilters() const { return m_applied; }
    bool previewEnabled() const { return m_preview; }
    /// The entries that pass the category and the (case-insensitive) name search.
    QList<VideoFilter> filteredFilters() const;

    void setSelectedCategory(VideoFilterCategory category);
    void setSearchText(const QString& text);
    void setSelectedFilterId(const std::optional<QString>& id);
    void setPreviewEnabled(bool on);
    void toggleFavorite(const QString& id);
    void applyFilter(const QString& id);
    void removeApplied(const QString& id);

    static QString keptStatus() { return PanelKeptSettings::status(QStringLiteral("Filters")); }

Q_SIGNALS:
    void changed();

private:
    VideoFilter* find(const QString& id);

    QList<VideoFilter> m_filters;
    VideoFilterCategory m_category = VideoFilterCategory::all;
    QString m_search;
    std::optional<QString> m_selected;
    QList<VideoFilter> m_applied;
    bool m_preview = true;
};

} // namespace oryn
