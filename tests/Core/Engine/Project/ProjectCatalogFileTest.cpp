/*
 * Checks how catalog text on disk becomes items in memory and back: the current library file, the
 * older project_catalog.json, and text that cannot be loaded. Tests write JSON into the fixture's
 * folders and compare what the store loads, or save items and read the raw file again. record and
 * library build the current format, kLegacy holds the older one. Loading must not write a library
 * file, and an id handed out by one load must still find its entry in later calls.
 */
#include "Core/Engine/CatalogFixture.h"

#include "Platform/Foundation/Uuid.h"

#include <QFileInfo>
#include <nlohmann/json.hpp>

using namespace oryn;

namespace {

class ProjectCatalogFileTest : public test::CatalogTest { };

// The first entry has a lower-case id and three dates. The second has no last-opened date and
// carries an unknown key, so one load covers the id's spelling, the date fallback and tolerance
// for extra keys.
const char* kLegacy = R"({"projects":[
  {"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","name":"One","createdAtISO8601":"2023-01-01T00:00:00.000Z",
   "updatedAtISO8601":"2023-02-01T00:00:00.000Z","lastOpenedAtISO8601":"2023-03-01T00:00:00.000Z"},
  {"id":"00000000-0000-0000-0000-000000000002","name":"Two","createdAtISO8601":"2023-01-01T00:00:00.000Z",
   "updatedAtISO8601":"2023-04-01T00:00:00.000Z","extra":true}]})";

// extra is pasted after the status object, just before the closing brace, so it has to bring its
// own leading comma. It may repeat a key the record already has.
std::string record(const std::string& id, const std::string& extra = "")
{
    return R"({"id":")" + id
        + R"(","name":"N","filePath":"/p/N.orynproj","lastOpenedAt":"2024-01-01T00:00:00.000Z",)"
          R"("updatedAt":"2024-01-01T00:00:00.000Z","durationFrames":0,"frameRate":30,"width":1920,"height":1080,)"
          R"("colorSpace":"Rec.709","tags":["local"],"status":{"missingMedia":false,"hasProxy":false,)"
          R"("hasRenderCache":false,"archived":false})"
        + extra + "}";
}

// Both arguments go between the brackets as raw JSON: favourites need their own quotes, and an
// empty argument gives an empty array.
std::string library(const std::string& records, const std::string& favourites = "")
{
    return R"({"recentProjects":[)" + records + R"(],"favoriteProjectIds":[)" + favourites
        + R"(],"archivedProjectIds":[],"defaultProjectLocation":"/somewhere"})";
}

} // namespace

TEST_F(ProjectCatalogFileTest, FirstRunIsEmptyAndWritesNothing)
{
    const auto snapshot = loaded();
    EXPECT_TRUE(snapshot.projects.isEmpty());
    EXPECT_EQ(snapshot.defaultProjectLocation, defaultProjectsFolder());
    EXPECT_TRUE(QFileInfo(defaultProjectsFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(libraryFile()));
}

TEST_F(ProjectCatalogFileTest, OlderCatalogIsConvertedButNeverWritten)
{
    writeFile(appFolder() + "/project_catalog.json", kLegacy);
    const auto snapshot = loaded();
    ASSERT_EQ(snapshot.projects.size(), 2);
    const auto& one = snapshot.projects[0];
    EXPECT_EQ(uuidString(one.id), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // The older format holds no path, so it is derived from the app folder and the id in upper
    // case.
    EXPECT_EQ(one.filePath, appFolder() + "/projects/6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(one.tags, QStringList{"legacy"});
    EXPECT_EQ(one.lastOpenedAtISO8601, "2023-03-01T00:00:00.000Z");
    // The source text says 2023-01-01, but the item takes its update date, 2023-02-01, as its
    // creation date.
    EXPECT_EQ(one.createdAtISO8601, "2023-02-01T00:00:00.000Z");
    EXPECT_EQ((std::tuple(one.width, one.height, one.frameRate, one.durationFrames, one.colorSpace)),
              (std::tuple(qint64(1920), qint64(1080), 30.0, qint64(0), QString("Rec.709"))));
    EXPECT_EQ(one.status, ProjectReferenceStatus{});
    EXPECT_FALSE(one.isFavorite);
    // Without a last-opened date the update date stands in for it.
    EXPECT_EQ(snapshot.projects[1].lastOpenedAtISO8601, "2023-04-01T00:00:00.000Z");
    EXPECT_FALSE(QFileInfo::exists(libraryFile()));
}

TEST_F(ProjectCatalogFileTest, MalformedOlderCatalogIsIgnored)
{
    // Broken JSON, an entry whose id is no UUID, and a tree without a projects key: each still
    // loads as an empty catalog.
    for (const char* text :
         {"{", R"({"projects":[{"id":"nope","name":"x","createdAtISO8601":"a","updatedAtISO8601":"b"}]})",
          R"({"other":[]})"}) {
        writeFile(appFolder() + "/project_catalog.json", text);
        EXPECT_TRUE(loaded().projects.isEmpty()) << text;
    }
}

TEST_F(ProjectCatalogFileTest, CurrentCatalogWinsOverTheOlderOne)
{
    writeFile(appFolder() + "/project_catalog.json", kLegacy);
    // A valid current file with no records still wins; its emptiness must not bring the two older
    // entries back.
    writeFile(libraryFile(), QByteArray::fromStdString(library("")));
    EXPECT_TRUE(loaded().projects.isEmpty());
}

TEST_F(ProjectCatalogFileTest, DamagedCatalogFailsEveryOperationAndStaysUntouched)
{
    const std::string noStatus =
        R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"N","filePath":"/p","lastOpenedAt":"a",)"
        R"("updatedAt":"a","durationFrames":0,"frameRate":30,"width":1,"height":1,"colorSpace":"c","tags":[]})";
    // One record lacks its status, one repeats tags with null at the end, and one text is cut
    // short. If createProject took such a file for an empty catalog and saved, the stored entries
    // would be lost.
    for (const std::string& text :
         {library(noStatus), library(record("6F9619FF-8B86-D011-B42D-00C04FC964FF", R"(,"tags":null)")),
          std::string("{\"recentProjects\":[")}) {
        const QByteArray bytes = QByteArray::fromStdString(text);
        writeFile(libraryFile(), bytes);
        EXPECT_FALSE(ProjectCatalogStore::load());
        EXPECT_FALSE(ProjectCatalogStore::listProjects());
        EXPECT_FALSE(ProjectCatalogStore::createProject("X"));
        EXPECT_EQ(readFile(libraryFile()), bytes);
    }
}

TEST_F(ProjectCatalogFileTest, SaveAndLoadMapTheRecordAsStored)
{
    ProjectCatalogItem item;
    item.id = QUuid::createUuid();
    item.name = "Film";
    item.createdAtISO8601 = "2024-01-01T00:00:00.000Z";
    item.updatedAtISO8601 = "2024-02-01T00:00:00.000Z";
    item.filePath = root() + "/Film.orynproj";
    item.colorSpace = "Rec.709";
    item.tags = {"local"};
    item.status.archived = true;
    item.isFavorite = true;
    ASSERT_TRUE(ProjectCatalogStore::save({{item}, ""}));

    const auto snapshot = loaded();
    EXPECT_EQ(snapshot.defaultProjectLocation, defaultProjectsFolder()); // empty means the default
    ASSERT_EQ(snapshot.projects.size(), 1);
    const auto& back = snapshot.projects[0];
    EXPECT_EQ(back.createdAtISO8601, "2024-02-01T00:00:00.000Z"); // the record keeps no creation time
    EXPECT_EQ(back.lastOpenedAtISO8601, "2024-02-01T00:00:00.000Z");
    EXPECT_TRUE(back.isFavorite);
    EXPECT_TRUE(back.status.archived);

    // The raw tree shows what the items hide: the archived flag is also stored as an id in a list
    // at the top, and an unset thumbnail leaves its key out.
    const auto tree = parseJson(readFile(libraryFile()));
    ASSERT_TRUE(tree);
    EXPECT_EQ((*tree)["archivedProjectIds"][0], uuidString(item.id).toStdString());
    EXPECT_FALSE((*tree)["recentProjects"][0].contains("thumbnailPath"));
}

TEST_F(ProjectCatalogFileTest, FavouritesMatchIdsExactly)
{
    // Record and favourite name the same UUID in different case, so a comparison of parsed ids
    // would match them where the stored text does not.
    writeFile(libraryFile(),
              QByteArray::fromStdString(library(record("6F9619FF-8B86-D011-B42D-00C04FC964FF"),
                                                R"("6f9619ff-8b86-d011-b42d-00c04fc964ff")")));
    EXPECT_FALSE(loaded().projects.at(0).isFavorite);
}

TEST_F(ProjectCatalogFileTest, RecordIdsThatAreNotUuidsStayStableAcrossLoads)
{
    // The ids handed out for these must be derived from the text. A random id per load would make
    // the rename and delete below miss their entries.
    writeFile(libraryFile(),
              QByteArray::fromStdString(library(record("project-1") + "," + record("project-2"), R"("project-1")")));
    const auto first = loaded();
    const auto second = loaded();
    ASSERT_EQ(first.projects.size(), 2);
    EXPECT_EQ(first.projects[0].id, second.projects[0].id);
    EXPECT_NE(first.projects[0].id, first.projects[1].id);
    EXPECT_TRUE(first.projects[0].isFavorite);

    // Operations find the entry by the id a load handed out.
    ASSERT_TRUE(ProjectCatalogStore::renameProject(first.projects[0].id, "Renamed"));
    EXPECT_EQ(entry(first.projects[0].id).name, "Renamed");
    EXPECT_TRUE(entry(first.projects[0].id).isFavorite);
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(first.projects[1].id));
    EXPECT_EQ(loaded().projects.size(), 1);
}

TEST_F(ProjectCatalogFileTest, RememberedFolder)
{
    ASSERT_TRUE(ProjectCatalogStore::save({{}, "   "}));
    EXPECT_EQ(loaded().defaultProjectLocation, "   "); // blanks are stored as given
    EXPECT_EQ(ProjectCatalogStore::currentDefaultProjectLocationURL().value(), defaultProjectsFolder());

    // The test does not make this folder itself, yet it must exist once it has been saved and
    // asked for.
    ASSERT_TRUE(ProjectCatalogStore::save({{}, root() + "/elsewhere"}));
    EXPECT_EQ(ProjectCatalogStore::currentDefaultProjectLocationURL().value(), root() + "/elsewhere");
    EXPECT_TRUE(QFileInfo(root() + "/elsewhere").isDir());
}

TEST_F(ProjectCatalogFileTest, ListingOrder)
{
    auto item = [](const char* name, const char* updated, std::optional<QString> opened) {
        ProjectCatalogItem i;
        i.name = name;
        i.updatedAtISO8601 = updated;
        i.lastOpenedAtISO8601 = opened;
        return i;
    };
    QList<ProjectCatalogItem> items{
        item("yesterday", "2024-01-01T00:00:00.000Z", "2024-01-09T00:00:00.000Z"),
        item("changed today", "2024-01-10T00:00:00.000Z", std::nullopt),
        item("Vave", "2024-01-05T00:00:00.000Z", std::nullopt),
        item("alpha", "2024-01-05T00:00:00.000Z", std::nullopt),
        item("Alpha", "2024-01-05T00:00:00.000Z", std::nullopt),
    };
    std::stable_sort(items.begin(), items.end(), &ProjectCatalogStore::listsBefore);
    QStringList names;
    for (const auto& i : items)
        names.append(i.name);
    // "changed today" ranks by its update on 10 January, "yesterday" by its opening on 9 January.
    // The other three tie on 5 January and go by name without regard to case; plain character
    // order would put Vave before alpha.
    EXPECT_EQ(names, (QStringList{"changed today", "yesterday", "alpha", "Alpha", "Vave"}));
}
