/*
 * Checks how a session lying loose in the application folder becomes a project package with an
 * entry in the catalog. Loose files may move only while the catalog has no entries, so the tests
 * set up catalog and folder first, then call the migration and look at what is on disk. The call
 * gives a result around an optional: an empty optional means it succeeded with nothing to move.
 */
#include "Core/Engine/CatalogFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace oryn;

namespace {

class LegacySessionMigrationTest : public test::CatalogTest { };

} // namespace

TEST_F(LegacySessionMigrationTest, NothingToDoWithoutALooseSession)
{
    EXPECT_FALSE(ProjectCatalogStore::migrateLegacySessionIfNeeded().value());
    EXPECT_FALSE(QFileInfo::exists(libraryFile()));
    EXPECT_TRUE(QDir(defaultProjectsFolder()).isEmpty());
}

TEST_F(LegacySessionMigrationTest, NonEmptyCatalogLeavesTheSessionAlone)
{
    const auto item = create("Film");
    // An archived project still counts as an entry, so the loose session has to stay where it is.
    ASSERT_TRUE(ProjectCatalogStore::archiveProject(item.id));
    writeFile(appFolder() + "/project.json", "{}");
    EXPECT_FALSE(ProjectCatalogStore::migrateLegacySessionIfNeeded().value());
    EXPECT_TRUE(QFileInfo::exists(appFolder() + "/project.json"));

    // An older catalog with entries counts as non-empty too.
    QFile::remove(libraryFile());
    writeFile(appFolder() + "/project_catalog.json",
              R"({"projects":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"A","createdAtISO8601":"a",)"
              R"("updatedAtISO8601":"b"}]})");
    EXPECT_FALSE(ProjectCatalogStore::migrateLegacySessionIfNeeded().value());
    EXPECT_TRUE(QFileInfo::exists(appFolder() + "/project.json"));
}

TEST_F(LegacySessionMigrationTest, LooseFilesMoveIntoRecoveredProject)
{
    const QByteArray session = R"({"mediaFileURLs":["file:///m/a.mov"],"timelineClips":[]})";
    writeFile(appFolder() + "/project.json", session);
    writeFile(appFolder() + "/notes.txt", "notes");
    writeFile(appFolder() + "/.hidden", "h");
    writeFile(appFolder() + "/cache/x", "x");
    writeFile(appFolder() + "/project_catalog.json", R"({"projects":[]})");
    // Takes the first-choice folder name, so the package must land in "Recovered Project
    // 2.orynproj" while the project's own name stays without the number.
    QDir().mkpath(defaultProjectsFolder() + "/Recovered Project.orynproj");

    const auto migrated = ProjectCatalogStore::migrateLegacySessionIfNeeded();
    ASSERT_TRUE(migrated) << migrated.error().message().toStdString();
    ASSERT_TRUE(migrated->has_value());
    const auto item = **migrated;
    EXPECT_EQ(item.name, "Recovered Project");
    EXPECT_EQ(item.filePath, defaultProjectsFolder() + "/Recovered Project 2.orynproj");
    EXPECT_EQ(readFile(item.filePath + "/project.json"), session);
    EXPECT_EQ(readFile(item.filePath + "/notes.txt"), "notes");
    // Hidden files, files in subfolders and the older catalog stay behind; only the loose visible
    // files move.
    for (const char* stays : {"/.hidden", "/cache/x", "/project_catalog.json", "/ProjectLibrary.json"})
        EXPECT_TRUE(QFileInfo::exists(appFolder() + stays)) << stays;
    EXPECT_FALSE(QFileInfo::exists(appFolder() + "/project.json"));
    EXPECT_EQ(loaded().projects.size(), 1);
    EXPECT_TRUE(ProjectPackageStore::validatePackage(item.filePath).isValid);

    // A second launch does nothing.
    writeFile(appFolder() + "/project.json", "{}");
    // The first run left one entry in the catalog, so even a new loose session is not taken.
    EXPECT_FALSE(ProjectCatalogStore::migrateLegacySessionIfNeeded().value());
}
