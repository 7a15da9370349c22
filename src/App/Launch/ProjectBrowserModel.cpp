/*
 * Decides which catalog projects the browser shows and in what order, and formats the texts that
 * search looks through. filteredProjects() runs each project through belongs(), searchMatches()
 * and passesTagFilter(), keeps those that pass all three, then sorts the kept copies; the input
 * list is left as it was. count() uses belongs() alone, so a section's count does not change with
 * the search text or the tag chip. Constant tables link the section and sort enums to their labels
 * and symbols, and the lookup functions scan them.
 */
#include "App/Launch/ProjectBrowserModel.h"

#include <QCollator>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

struct FilterCase {
    ProjectBrowserFilter filter;
    const char* raw;
    const char* symbol;
};
// One row feeds the label, the symbol and the reverse lookup, and row order is what
// allProjectBrowserFilters() returns. A section without a row would get empty texts and be absent
// from that list.
constexpr FilterCase kFilters[] = {
    {ProjectBrowserFilter::recents, "Recents", "clock"},
    {ProjectBrowserFilter::all, "All Projects", "rectangle.stack"},
    {ProjectBrowserFilter::favorites, "Favorites", "star"},
    {ProjectBrowserFilter::archived, "Archived", "archivebox"},
    {ProjectBrowserFilter::local, "Local Projects", "internaldrive"},
    {ProjectBrowserFilter::external, "External Drives", "externaldrive"},
};

struct SortCase {
    ProjectSortOrder order;
    const char* raw;
};
constexpr SortCase kSorts[] = {
    {ProjectSortOrder::modified, "Modified"},
    {ProjectSortOrder::created, "Created"},
    {ProjectSortOrder::name, "Name"},
    {ProjectSortOrder::duration, "Duration"},
};

// White space and line breaks at both ends.
QString trimmedLower(const QString& text)
{
    return text.trimmed().toLower();
}

} // namespace

QString rawValue(ProjectBrowserFilter filter)
{
    for (const FilterCase& c : kFilters)
        if (c.filter == filter)
            return QString::fromLatin1(c.raw);
    return {};
}

QString rawValue(ProjectSortOrder order)
{
    for (const SortCase& c : kSorts)
        if (c.order == order)
            return QString::fromLatin1(c.raw);
    return {};
}

QString symbolName(ProjectBrowserFilter filter)
{
    for (const FilterCase& c : kFilters)
        if (c.filter == filter)
            return QString::fromLatin1(c.symbol);
    return {};
}

// The label has to match exactly: "Recents" is found, "recents" is not.
std::optional<ProjectBrowserFilter> projectBrowserFilter(const QString& raw)
{
    for (const FilterCase& c : kFilters)
        if (raw == QLatin1String(c.raw))
            return c.filter;
    return std::nullopt;
}

std::optional<ProjectSortOrder> projectSortOrder(const QString& raw)
{
    for (const SortCase& c : kSorts)
        if (raw == QLatin1String(c.raw))
            return c.order;
    return std::nullopt;
}

QList<ProjectBrowserFilter> allProjectBrowserFilters()
{
    QList<ProjectBrowserFilter> out;
    for (const FilterCase& c : kFilters)
        out.append(c.filter);
    return out;
}

QList<ProjectSortOrder> allProjectSortOrders()
{
    QList<ProjectSortOrder> out;
    for (const SortCase& c : kSorts)
        out.append(c.order);
    return out;
}

// passesTagFilter() compares against these same strings, so a chip renamed here must be renamed
// there too; otherwise it would let every project through.
QStringList ProjectBrowserModel::tagFilters()
{
    return {QStringLiteral("All"), QStringLiteral("Short"), QStringLiteral("Long"), QStringLiteral("Starred")};
}

// Sections overlap: an archived favorite is in all, favorites and archived, but not in recents.
// recents tests only the archived flag, not a date.
bool ProjectBrowserModel::belongs(const ProjectCatalogItem& project, ProjectBrowserFilter filter)
{
    switch (filter) {
    case ProjectBrowserFilter::recents: return !project.status.archived;
    case ProjectBrowserFilter::all: return true;
    case ProjectBrowserFilter::favorites: return project.isFavorite;
    case ProjectBrowserFilter::archived: return project.status.archived;
    // A project with neither tag counts as local, and one with both tags is in local and external
    // alike.
    case ProjectBrowserFilter::local: return project.hasTag("local") || !project.hasTag("external");
    case ProjectBrowserFilter::external: return project.hasTag("external");
    }
    return false;
}

QString ProjectBrowserModel::frameSizeText(const ProjectCatalogItem& project)
{
    return QString::number(project.width) + u'x' + QString::number(project.height);
}

// The range test comes before the cast because converting a NaN, an infinity or a value too large
// for qint64 is undefined behavior.
QString ProjectBrowserModel::frameRateText(double frameRate)
{
    // A rate that is not a number or does not fit a whole number has no text.
    if (!std::isfinite(frameRate) || std::abs(frameRate) >= 9.0e15)
        return {};
    // A whole rate reads as such; the camera rates keep their fraction (29.97, not 29).
    if (frameRate == std::trunc(frameRate))
        return QString::number(static_cast<qint64>(frameRate)) + QStringLiteral(" fps");
    // Three decimals are written and trailing zeros then dropped: 29.97 becomes "29.970" and ends
    // as "29.97 fps", while 23.976 keeps all three.
    QString text = QString::number(frameRate, 'f', 3);
    while (text.endsWith(u'0'))
        text.chop(1);
    return text + QStringLiteral(" fps");
}

QString ProjectBrowserModel::folderPath(const QString& filePath)
{
    // The search starts one character earlier when the path ends in a slash, so "/Films/Cut/"
    // gives "/Films", just as "/Films/Cut" does. A slash at index 0 gives "/" for "/Cut", where
    // left(0) would be empty; a path with no slash has no folder and gives an empty string.
    const qsizetype slash = filePath.lastIndexOf(u'/', filePath.endsWith(u'/') ? -2 : -1);
    return slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString()) : filePath.left(slash);
}

// The trimmed query is looked for as one piece, ignoring case, inside each field on its own:
// "1920x" can match the frame size, but two words found in different fields do not match. A blank
// query matches every project.
bool ProjectBrowserModel::searchMatches(const ProjectCatalogItem& project) const
{
    const QString query = trimmedLower(searchText);
    if (query.isEmpty())
        return true;
    QStringList fields{project.name, project.filePath, folderPath(project.filePath), frameSizeText(project)};
    if (const QString rate = frameRateText(project.frameRate); !rate.isEmpty())
        fields.append(rate);
    fields.append(project.colorSpace);
    fields.append(project.tags);
    return std::any_of(fields.cbegin(), fields.cend(),
                       [&](const QString& field) { return field.toLower().contains(query); });
}

// The limit itself is long: 4319 frames is Short, 4320 is Long. "All" has no branch and reaches
// the final return, as does any unknown chip.
bool ProjectBrowserModel::passesTagFilter(const ProjectCatalogItem& project) const
{
    if (tagFilter == QLatin1String("Short"))
        return project.durationFrames < kLongProjectFrames;
    if (tagFilter == QLatin1String("Long"))
        return project.durationFrames >= kLongProjectFrames;
    if (tagFilter == QLatin1String("Starred"))
        return project.isFavorite;
    return true;
}

QList<ProjectCatalogItem> ProjectBrowserModel::filteredProjects(const QList<ProjectCatalogItem>& projects,
                                                                const QLocale& locale) const
{
    QList<ProjectCatalogItem> kept;
    for (const ProjectCatalogItem& project : projects)
        if (belongs(project, selectedFilter) && searchMatches(project) && passesTagFilter(project))
            kept.append(project);
    switch (sortOrder) {
    // Newest first. The dates are compared as text, which follows time only while the strings
    // share one ISO-8601 layout and time zone. The sort has to be stable so that equal keys keep
    // the catalog's order.
    case ProjectSortOrder::modified:
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.updatedAtISO8601 > b.updatedAtISO8601; });
        break;
    case ProjectSortOrder::created:
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.createdAtISO8601 > b.createdAtISO8601; });
        break;
    case ProjectSortOrder::name: {
        // Built once for the whole sort and captured by reference, not made anew for each
        // comparison. Unlike the other orders, this one is ascending.
        const QCollator collator(locale);
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const auto& a, const auto& b) { return collator.compare(a.name, b.name) < 0; });
        break;
    }
    case ProjectSortOrder::duration:
        std::stable_sort(kept.begin(), kept.end(),
                         [](const auto& a, const auto& b) { return a.durationFrames > b.durationFrames; });
        break;
    }
    return kept;
}

int ProjectBrowserModel::count(const QList<ProjectCatalogItem>& projects, ProjectBrowserFilter filter)
{
    return static_cast<int>(std::count_if(projects.cbegin(), projects.cend(),
                                          [filter](const ProjectCatalogItem& p) { return belongs(p, filter); }));
}

} // namespace oryn
