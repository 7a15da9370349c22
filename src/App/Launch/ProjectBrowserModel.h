#pragma once

#include "Core/Engine/Project/ProjectCatalogItem.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// The browser's sidebar sections, in sidebar order. The raw value is the label.
enum class ProjectBrowserFilter { recents, all, favorites, archived, local, external };

/// The grid's orders, in sort-menu order. The raw value is the label.
enum class ProjectSortOrder { modified, created, name, duration };

QString rawValue(ProjectBrowserFilter filter);
QString rawValue(ProjectSortOrder order);
/// The section's symbol name.
QString symbolName(ProjectBrowserFilter filter);
std::optional<ProjectBrowserFilter> projectBrowserFilter(const QString& raw);
std::optional<ProjectSortOrder> projectSortOrder(const QString& raw);
QList<ProjectBrowserFilter> allProjectBrowserFilters();
QList<ProjectSortOrder> allProjectSortOrders();

/// What the browser shows of the catalog: section, then free-text search, then the tag
/// chip, then the order. Pure functions of the catalog list and the filter state; the
/// catalog's own order breaks every tie.
struct ProjectBrowserModel {
    static constexpr qint64 kLongProjectFrames = 4320;

    ProjectBrowserFilter selectedFilter = ProjectBrowserFilter::recents;
    QString searchText;
    ProjectSortOrder sortOrder = ProjectSortOrder::modified;
    QString tagFilter = QStringLiteral("All");

    static QStringList tagFilters();

    static bool belongs(const ProjectCatalogItem& project, ProjectBrowserFilter filter);
    bool searchMatches(const ProjectCatalogItem& project) const;
    bool passesTagFilter(const ProjectCatalogItem& project) const;
    /// `locale` decides the name order (the user's locale by default).
    QList<ProjectCatalogItem> filteredProjects(const QList<ProjectCatalogItem>& projects,
                                               const QLocale& locale = QLocale()) const;
    static int count(const QList<ProjectCatalogItem>& projects, ProjectBrowserFilter filter);

    /// "1920x1080"; "29 fps" (truncated; empty when the rate is not a finite number that
    /// fits); the folder holding the package.
    static QString frameSizeText(const ProjectCatalogItem& project);
    static QString frameRateText(double frameRate);
    static QString folderPath(const QString& filePath);
};

} // namespace oryn
