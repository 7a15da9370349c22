/*
 * Exercises the project list: which projects a section, tag chip and search let through, and in
 * which order they appear. The model holds just the choices, while the catalog is passed in on
 * each call and comes back filtered and sorted. Section counts are computed from the catalog
 * alone, so they ignore the search text. Many tests sort by duration over projects with equal
 * durations, which leaves catalog order intact and makes the expected lists easy to read.
 */
#include "App/Launch/ProjectBrowserModel.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Builds a catalog item with a new id and the same fixed dates each time. Items differ only where
// a test says so, which leaves ties in sorting unless a key is set.
ProjectCatalogItem project(const QString& name, QStringList tags = {QStringLiteral("local")}, bool archived = false,
                           bool favorite = false)
{
    ProjectCatalogItem p;
    p.id = QUuid::createUuid();
    p.name = name;
    p.filePath = QStringLiteral("/home/u/Videos/ORYN Projects/") + name + QStringLiteral(".orynproj");
    p.tags = std::move(tags);
    p.status.archived = archived;
    p.isFavorite = favorite;
    p.colorSpace = QStringLiteral("Rec.709");
    p.createdAtISO8601 = QStringLiteral("2026-01-01T00:00:00.000Z");
    p.updatedAtISO8601 = QStringLiteral("2026-01-01T00:00:00.000Z");
    return p;
}

QStringList names(const QList<ProjectCatalogItem>& list)
{
    QStringList out;
    for (const auto& p : list)
        out << p.name;
    return out;
}

TEST(ProjectBrowserModel, SectionMembershipAndCounts)
{
    const QList<ProjectCatalogItem> projects{
        project(QStringLiteral("plain")),
        project(QStringLiteral("untagged"), {}),
        project(QStringLiteral("outside"), {QStringLiteral("external")}),
        project(QStringLiteral("both"), {QStringLiteral("local"), QStringLiteral("external")}),
        project(QStringLiteral("old favourite"), {QStringLiteral("imported")}, true, true),
        project(QStringLiteral("EXTERNAL case"), {QStringLiteral("External")}),
    };
    // A project is local if it is tagged "local" or lacks "external", so "untagged" and the
    // imported one count as local and "both" appears in both sections. Archiving removes a project
    // from recents but not from all, favorites or local.
    struct Row {
        ProjectBrowserFilter filter;
        QStringList members;
    };
    const Row table[] = {
        {ProjectBrowserFilter::recents, {"plain", "untagged", "outside", "both", "EXTERNAL case"}},
        {ProjectBrowserFilter::all, {"plain", "untagged", "outside", "both", "old favourite", "EXTERNAL case"}},
        {ProjectBrowserFilter::favorites, {"old favourite"}},
        {ProjectBrowserFilter::archived, {"old favourite"}},
        // Tag tests are exact: "External" is not "external".
        {ProjectBrowserFilter::local, {"plain", "untagged", "both", "old favourite", "EXTERNAL case"}},
        {ProjectBrowserFilter::external, {"outside", "both"}},
    };
    for (const Row& row : table) {
        ProjectBrowserModel model;
        model.selectedFilter = row.filter;
        model.sortOrder = ProjectSortOrder::duration; // all equal: catalog order kept
        EXPECT_EQ(names(model.filteredProjects(projects)), row.members) << rawValue(row.filter).toStdString();
        // The badge number and the list must agree, so the count is checked against the same
        // expected members.
        EXPECT_EQ(ProjectBrowserModel::count(projects, row.filter), row.members.size());
        EXPECT_EQ(ProjectBrowserModel::count({}, row.filter), 0);
    }
}

TEST(ProjectBrowserModel, SearchTable)
{
    ProjectCatalogItem trip = project(QStringLiteral("vlog trip"));
    trip.frameRate = 30.5;
    // The folder differs from the project name here, so a match on "summer reels" can only come
    // from the path.
    trip.filePath = QStringLiteral("/media/Summer Reels/vlog trip.orynproj");
    ProjectCatalogItem summer = project(QStringLiteral("my summer trip"));
    summer.frameRate = 29.97;
    // Swapped width and height make this one portrait: it answers to "1080x1920" and not to
    // "1920x1080".
    summer.width = 1080;
    summer.height = 1920;
    ProjectCatalogItem cafe = project(QStringLiteral("Café"), {QStringLiteral("local"), QStringLiteral("client-x")});
    cafe.frameRate = 30;
    cafe.colorSpace = QStringLiteral("Display P3");
    ProjectCatalogItem broken = project(QStringLiteral("broken rate"));
    // A rate that is not a number must not surface as searchable text, so the query "nan" finds
    // nothing.
    broken.frameRate = std::numeric_limits<double>::quiet_NaN();
    const QList<ProjectCatalogItem> projects{trip, summer, cafe, broken};

    struct Row {
        const char* query;
        QStringList found;
    };
    // The query is trimmed, then matched without regard to case as one piece. "30 fps" finds Café
    // but not the 30.5 project, because "30.5 fps" does not contain that run of characters. A
    // query of blanks alone means no search.
    const Row table[] = {
        {" \n\t ", {"vlog trip", "my summer trip", "Café", "broken rate"}},
        {"  Vlog ", {"vlog trip"}},
        {"1920x1080", {"vlog trip", "Café", "broken rate"}},
        {"1080x1920", {"my summer trip"}},
        {"30 fps", {"Café"}},
        {"29.97 fps", {"my summer trip"}}, // a camera rate keeps its fraction
        {"30.5 fps", {"vlog trip"}},
        {"summer reels", {"vlog trip"}}, // only the folder holding the package
        {"my trip", {}}, // one contiguous substring, not words
        {"cafe", {}}, // accents differ
        {"CAFÉ", {"Café"}},
        {"display p3", {"Café"}},
        {"client-x", {"Café"}},
        {"nan", {}},
    };
    for (const Row& row : table) {
        ProjectBrowserModel model;
        // Selecting all projects keeps section rules out of the result, so just the search
        // decides.
        model.selectedFilter = ProjectBrowserFilter::all;
        model.sortOrder = ProjectSortOrder::duration;
        model.searchText = QString::fromUtf8(row.query);
        EXPECT_EQ(names(model.filteredProjects(projects)), row.found) << row.query;
        // Counts never follow the search.
        EXPECT_EQ(ProjectBrowserModel::count(projects, ProjectBrowserFilter::all), 4);
    }
}

TEST(ProjectBrowserModel, TagChipsSplitAtThreeMinutesOfFramesAndStars)
{
    // The split is at 3 × 60 × 24 = 4320 frames, three minutes at 24 frames per second. 4319 is
    // the last short length and 4320 the first long one.
    ProjectCatalogItem shortOne = project(QStringLiteral("short"));
    shortOne.durationFrames = 4319;
    ProjectCatalogItem longOne = project(QStringLiteral("long"), {QStringLiteral("local")}, false, true);
    longOne.durationFrames = 4320;
    const QList<ProjectCatalogItem> projects{shortOne, longOne};
    // The catalog lists "short" first, yet both-item results start with "long" because duration
    // sorts longest first. An unknown chip filters nothing instead of hiding everything.
    const std::pair<const char*, QStringList> table[] = {
        {"All", {"long", "short"}},          {"Short", {"short"}}, {"Long", {"long"}}, {"Starred", {"long"}},
        {"unknown chip", {"long", "short"}},
    };
    for (const auto& [chip, expected] : table) {
        ProjectBrowserModel model;
        model.tagFilter = QString::fromLatin1(chip);
        model.sortOrder = ProjectSortOrder::duration;
        EXPECT_EQ(names(model.filteredProjects(projects)), expected) << chip;
    }
}

TEST(ProjectBrowserModel, SortTableIsStableOnEqualKeys)
{
    ProjectCatalogItem a = project(QStringLiteral("apple"));
    a.createdAtISO8601 = QStringLiteral("2026-01-03T00:00:00.000Z");
    a.updatedAtISO8601 = QStringLiteral("2026-02-01T00:00:00.000Z");
    a.durationFrames = 100;
    ProjectCatalogItem b = project(QStringLiteral("Banana"));
    b.createdAtISO8601 = QStringLiteral("2026-01-01T00:00:00.000Z");
    b.updatedAtISO8601 = QStringLiteral("2026-02-01T00:00:00.000Z");
    b.durationFrames = 900;
    ProjectCatalogItem c = project(QStringLiteral("cherry"));
    c.createdAtISO8601 = QStringLiteral("2026-01-02T00:00:00.000Z");
    c.updatedAtISO8601 = QStringLiteral("2026-03-01T00:00:00.000Z");
    c.durationFrames = 100;
    const QList<ProjectCatalogItem> projects{a, b, c};
    // Dates and durations sort from high to low, names from A to Z. By duration, Banana with 900
    // frames leads, and apple and cherry tie at 100, so they keep catalog order. An unstable sort
    // could swap such ties.
    const std::pair<ProjectSortOrder, QStringList> table[] = {
        // apple and Banana share a modification time: catalog order decides.
        {ProjectSortOrder::modified, {"cherry", "apple", "Banana"}},
        {ProjectSortOrder::created, {"apple", "cherry", "Banana"}},
        {ProjectSortOrder::name, {"apple", "Banana", "cherry"}},
        {ProjectSortOrder::duration, {"Banana", "apple", "cherry"}},
    };
    for (const auto& [order, expected] : table) {
        ProjectBrowserModel model;
        model.sortOrder = order;
        // The locale is passed in so that name order does not depend on the machine. It places
        // "apple" before "Banana", where comparing raw character codes would put the capital B
        // first.
        EXPECT_EQ(names(model.filteredProjects(projects, QLocale(QLocale::English, QLocale::UnitedStates))), expected)
            << rawValue(order).toStdString();
    }
}

TEST(ProjectBrowserModel, RawValuesRoundTripAndRejectOthers)
{
    QStringList labels;
    // The label order is checked along with the round trip, so reordering the sections fails here.
    // Lookup is case-sensitive: "recents" and "name" are rejected.
    for (ProjectBrowserFilter f : allProjectBrowserFilters()) {
        labels << rawValue(f);
        EXPECT_EQ(projectBrowserFilter(rawValue(f)), f);
    }
    EXPECT_EQ(labels,
              (QStringList{"Recents", "All Projects", "Favorites", "Archived", "Local Projects", "External Drives"}));
    EXPECT_FALSE(projectBrowserFilter(QStringLiteral("recents")).has_value());
    QStringList orders;
    for (ProjectSortOrder o : allProjectSortOrders()) {
        orders << rawValue(o);
        EXPECT_EQ(projectSortOrder(rawValue(o)), o);
    }
    EXPECT_EQ(orders, (QStringList{"Modified", "Created", "Name", "Duration"}));
    EXPECT_FALSE(projectSortOrder(QStringLiteral("name")).has_value());
}

} // namespace
} // namespace oryn
