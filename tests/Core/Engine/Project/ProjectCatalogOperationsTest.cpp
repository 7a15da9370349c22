/*
 * Runs the catalog's operations from end to end: create, register, import, rename, duplicate,
 * favourite, archive, open and delete. Each test looks at up to three places that must agree: the
 * stored entry, the project inside the package and the folders on disk. Tags decide much of the
 * behaviour, since a "local" package is moved or trashed with its entry while an "external" one
 * keeps its folder. Tests call advance when they need a new timestamp, and compare the library
 * file's bytes when an operation must not save.
 */
#include "Core/Engine/CatalogFixture.h"

#include "Core/Engine/Project/ProjectLock.h"
#include "Core/Models/Project/ProjectCreationSettings.h"

#include "Platform/Foundation/JsonTreeBytes.h"
#include "Platform/Foundation/Uuid.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <functional>

using namespace oryn;

namespace {

using test::copyPath;

class ProjectCatalogOperationsTest : public test::CatalogTest {
public:
    // Builds the path a package is expected to have in the default folder. It does not touch the
    // disk, so it also serves for folders that must not exist.
    QString pkg(const QString& name) const { return defaultProjectsFolder() + "/" + name + ".orynproj"; }
};

} // namespace

TEST_F(ProjectCatalogOperationsTest, CreateNamesAndPlacesPackagesUniquely)
{
    struct Case {
        QString requested;
        QString entryName;
        QString package;
    };
    // Plain empty folders are enough to occupy a name. With "My Film" and "My Film 2" taken, the
    // new package becomes "My Film 3", while the entry keeps the unnumbered name.
    QDir().mkpath(root() + "/chosen/My Film.orynproj");
    QDir().mkpath(root() + "/chosen/My Film 2.orynproj");
    ProjectCreationSettings settings;
    settings.name = "  My Film  ";
    settings.saveLocation = QUrl::fromLocalFile(root() + "/chosen");
    const auto fromSettings = ProjectCatalogStore::createProject(settings);
    ASSERT_TRUE(fromSettings);
    EXPECT_EQ(fromSettings->name, "My Film");
    EXPECT_EQ(fromSettings->filePath, root() + "/chosen/My Film 3.orynproj");
    EXPECT_EQ(fromSettings->tags, QStringList{"local"});
    EXPECT_EQ(loaded().defaultProjectLocation, root() + "/chosen"); // remembered

    // Names are trimmed before a folder is chosen, so "Trip " collides with "Trip" and gets the
    // folder "Trip 2". Entry names may repeat; package paths may not.
    const Case cases[] = {
        {"   ", "Untitled Project", pkg("Untitled Project")},
        {"Trip", "Trip", pkg("Trip")},
        {"Trip ", "Trip", pkg("Trip 2")}, // by name: always the default folder
    };
    for (const auto& c : cases) {
        const auto item = create(c.requested);
        EXPECT_EQ(item.name, c.entryName);
        EXPECT_EQ(item.filePath, c.package);
        EXPECT_TRUE(ProjectPackageStore::validatePackage(item.filePath).isValid);
        EXPECT_EQ(projectIn(item.filePath).id, uuidString(item.id)) << "the package carries the entry's id";
    }
    // A name with a separator never becomes a folder name.
    EXPECT_FALSE(ProjectCatalogStore::createProject(QStringLiteral("A/B")));
    // One project from the settings and three from the table; the refused name must not leave an
    // entry behind.
    EXPECT_EQ(loaded().projects.size(), 4);
}

TEST_F(ProjectCatalogOperationsTest, RegisterTable)
{
    // A package the catalog already knows, given with an extra "." component.
    const auto known = create("Known");
    // The path is normalised before the lookup, so the existing entry comes back with its own tags
    // and the "external" given here is ignored.
    auto again =
        ProjectCatalogStore::registerProjectPackage(defaultProjectsFolder() + "/./Known.orynproj", {"external"});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, known.id);
    EXPECT_EQ(again->tags, QStringList{"local"});
    EXPECT_EQ(loaded().projects.size(), 1);

    // A package whose project id is already taken gets a fresh one, written into it.
    ASSERT_TRUE(copyPath(known.filePath, root() + "/Twin.orynproj"));
    const auto twin = ProjectCatalogStore::registerProjectPackage(root() + "/Twin.orynproj", {"external"});
    ASSERT_TRUE(twin);
    EXPECT_NE(twin->id, known.id);
    // Entry and package have to carry the same id. If the new one stayed in the catalog alone, the
    // copy would still claim to be Known.
    EXPECT_EQ(projectIn(root() + "/Twin.orynproj").id, uuidString(twin->id));
    EXPECT_EQ(twin->tags, QStringList{"external"});

    // Without a readable nle_project.json (valid through project.json): defaults.
    ASSERT_TRUE(copyPath(known.filePath, root() + "/Bare.orynproj"));
    QFile::remove(root() + "/Bare.orynproj/nle_project.json");
    const auto bare = ProjectCatalogStore::registerProjectPackage(root() + "/Bare.orynproj", {"external"});
    ASSERT_TRUE(bare);
    // With no project to read, the name comes from the folder, less its extension.
    EXPECT_EQ(bare->name, "Bare");
    EXPECT_EQ((std::tuple(bare->frameRate, bare->width, bare->height, bare->colorSpace, bare->durationFrames)),
              (std::tuple(30.0, qint64(1920), qint64(1080), QString("Rec.709"), qint64(0))));

    // Invalid packages are refused and nothing is saved.
    const QByteArray before = readFile(libraryFile());
    EXPECT_FALSE(ProjectCatalogStore::registerProjectPackage(root() + "/none.orynproj", {"external"}));
    EXPECT_EQ(readFile(libraryFile()), before);
}

TEST_F(ProjectCatalogOperationsTest, RegisteringALargePackageDecodesItsDocumentOnce)
{
    // Made in one folder and registered from another: the catalog does not know it,
    // and its id is free, so nothing is written back into it.
    const auto made = create("Long Film");
    rewriteProject(made.filePath, [](Project& p) {
        p.name = "Long Film";
        p.frameRate = 25;
        Timeline& timeline = p.timelines[0];
        for (int i = 0; i < 2000; ++i) {
            Clip clip;
            clip.id = QStringLiteral("clip-%1").arg(i);
            clip.name = QStringLiteral("Shot %1").arg(i);
            clip.timelineStartFrame = i * 10;
            clip.durationFrames = 10;
            clip.sourceOutFrame = 10;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = 20000;
    });
    const QString outside = root() + "/outside/Long Film.orynproj";
    ASSERT_TRUE(QDir().mkpath(root() + "/outside"));
    // The copy must be made before the delete, which moves the original package to the trash. The
    // delete then frees the project id; while it was taken, registration would have to write a new
    // one into the copy.
    ASSERT_TRUE(copyPath(made.filePath, outside));
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(made.id));
    const qint64 documentBytes = QFileInfo(outside + "/nle_project.json").size();
    ASSERT_GT(documentBytes, 500'000);

    const qint64 before = JsonTreeBytes::parsed();
    const auto registered = ProjectCatalogStore::registerProjectPackage(outside, {"external"});
    // The difference is taken at once, because projectIn below reads the document again and must
    // not be counted.
    const qint64 parsed = JsonTreeBytes::parsed() - before;
    ASSERT_TRUE(registered);
    EXPECT_GE(parsed, documentBytes) << "the document is checked whole";
    // For a document of 600,000 bytes the count must lie from 600,000 to just under 660,000. A
    // second decode would bring it to about 1,200,000.
    EXPECT_LT(parsed, documentBytes + documentBytes / 10) << "and decoded once";
    EXPECT_EQ(registered->name, "Long Film");
    EXPECT_EQ(registered->frameRate, 25.0);
    EXPECT_EQ(registered->durationFrames, 20000);
    EXPECT_EQ(uuidString(registered->id), projectIn(outside).id);
}

TEST_F(ProjectCatalogOperationsTest, ImportCopiesIntoTheDefaultFolderEachTime)
{
    const auto source = create("Source");
    ASSERT_TRUE(copyPath(source.filePath, root() + "/Trip.orynproj"));
    const auto first = ProjectCatalogStore::importProjectPackage(root() + "/Trip.orynproj");
    const auto second = ProjectCatalogStore::importProjectPackage(root() + "/Trip.orynproj");
    ASSERT_TRUE(first && second);
    // The folder is named after the imported package, Trip, although the project inside is called
    // Source.
    EXPECT_EQ(first->filePath, pkg("Trip"));
    EXPECT_EQ(second->filePath, pkg("Trip 2"));
    // Source and both imports begin with the same project id, so each import needs one of its own.
    EXPECT_NE(first->id, second->id);
    EXPECT_NE(first->id, source.id);
    EXPECT_EQ(second->tags, (QStringList{"local", "imported"}));

    EXPECT_FALSE(ProjectCatalogStore::importProjectPackage(root() + "/missing.orynproj"));
    // A failed import must not leave an empty or partial folder that would occupy the name.
    EXPECT_FALSE(QFileInfo::exists(pkg("missing")));
}

TEST_F(ProjectCatalogOperationsTest, FavouriteTwiceRestoresTheEntryExactly)
{
    const auto item = create("Film");
    // The comparison starts from the stored entry and not from the created item, because a load
    // fills in the creation time differently.
    const auto before = entry(item.id);
    // With the clock moved on, a favourite that touched the update stamp would break the
    // comparison of whole entries below.
    advance();
    ASSERT_TRUE(ProjectCatalogStore::toggleFavorite(item.id));
    EXPECT_TRUE(entry(item.id).isFavorite);
    ASSERT_TRUE(ProjectCatalogStore::toggleFavorite(item.id));
    EXPECT_EQ(entry(item.id), before);
}

TEST_F(ProjectCatalogOperationsTest, ArchiveTwiceRestoresTheFlagWithANewerStamp)
{
    const auto item = create("Film");
    advance();
    ASSERT_TRUE(ProjectCatalogStore::archiveProject(item.id));
    EXPECT_TRUE(entry(item.id).status.archived);
    // Archiving counts as a change to the entry, unlike marking a favourite, so the second call
    // has to leave this newer stamp.
    const QString later = advance();
    ASSERT_TRUE(ProjectCatalogStore::archiveProject(item.id));
    EXPECT_FALSE(entry(item.id).status.archived);
    EXPECT_EQ(entry(item.id).updatedAtISO8601, later);
}

TEST_F(ProjectCatalogOperationsTest, RenameTable)
{
    const auto owned = create("Owned");
    const auto same = create("Same");
    const auto gone = create("Gone");
    QDir(gone.filePath).removeRecursively();
    ASSERT_TRUE(copyPath(owned.filePath, root() + "/Ext.orynproj"));
    const auto external = ProjectCatalogStore::registerProjectPackage(root() + "/Ext.orynproj", {"external"}).value();

    struct Case {
        QUuid id;
        QString newName;
        QString expectedPath;
    };
    // Four situations in turn: a local package whose folder follows the name; a name that stays
    // the same, which must not collide with itself and become "Same 2"; a package whose folder is
    // gone, where the entry alone is renamed; and an external package, whose project is renamed
    // but whose folder stays put.
    const Case cases[] = {
        {owned.id, " Fresh Cut ", pkg("Fresh Cut")},
        {same.id, "Same", pkg("Same")},
        {gone.id, "Still Gone", pkg("Gone")},
        {external.id, "Outside", root() + "/Ext.orynproj"},
    };
    for (const auto& c : cases) {
        const QString stamp = advance();
        ASSERT_TRUE(ProjectCatalogStore::renameProject(c.id, c.newName));
        const auto item = entry(c.id);
        EXPECT_EQ(item.name, ProjectCatalogStore::sanitizedProjectName(c.newName));
        EXPECT_EQ(item.filePath, c.expectedPath);
        EXPECT_EQ(item.updatedAtISO8601, stamp);
        // The vanished package has no project to compare. For the others the new name must also
        // have reached the document.
        if (QFileInfo::exists(c.expectedPath)) {
            EXPECT_EQ(projectIn(c.expectedPath).name, item.name);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(pkg("Owned")));
}

TEST_F(ProjectCatalogOperationsTest, DuplicateTable)
{
    const auto local = create("Local");
    // Archiving the original first shows whether its status carries over to the copies.
    ASSERT_TRUE(ProjectCatalogStore::archiveProject(local.id));
    ASSERT_TRUE(copyPath(local.filePath, root() + "/outside/Ext.orynproj"));
    const auto external =
        ProjectCatalogStore::registerProjectPackage(root() + "/outside/Ext.orynproj", {"external"}).value();
    ASSERT_TRUE(ProjectCatalogStore::toggleFavorite(external.id));

    // The result has two layers: the outer tells whether the operation succeeded, the inner
    // whether the id was known.
    const auto copy1 = ProjectCatalogStore::duplicateProject(local.id).value().value();
    const auto copy2 = ProjectCatalogStore::duplicateProject(local.id).value().value();
    EXPECT_EQ(copy1.filePath, pkg("Local Copy"));
    EXPECT_EQ(copy2.filePath, pkg("Local Copy 2"));
    // The number that keeps folders apart is not part of the project's name, so both copies are
    // called "Local Copy".
    EXPECT_EQ(copy2.name, "Local Copy");
    EXPECT_TRUE(copy1.status.archived);
    EXPECT_EQ(copy1.tags, QStringList{"local"});
    EXPECT_EQ(projectIn(copy2.filePath).id, uuidString(copy2.id));
    EXPECT_EQ(projectIn(copy2.filePath).name, "Local Copy");

    const auto externalCopy = ProjectCatalogStore::duplicateProject(external.id).value().value();
    EXPECT_EQ(externalCopy.name, "Local Copy"); // the external entry is named after its project, "Local"
    // The copy of an external package goes into the default folder, where two folders of that name
    // exist already. It therefore becomes local and takes the number 3, and the favourite mark
    // stays with the original.
    EXPECT_EQ(externalCopy.filePath, pkg("Local Copy 3"));
    EXPECT_EQ(externalCopy.tags, (QStringList{"local", "duplicated"}));
    EXPECT_FALSE(externalCopy.isFavorite);

    // An unknown id is no error: the outer result holds a value and the inner one is empty.
    EXPECT_FALSE(ProjectCatalogStore::duplicateProject(QUuid::createUuid()).value());
}

TEST_F(ProjectCatalogOperationsTest, DeleteTable)
{
    const auto local = create("Local");
    const auto goneAlready = create("Gone");
    QDir(goneAlready.filePath).removeRecursively();
    ASSERT_TRUE(copyPath(local.filePath, root() + "/outside/Ext.orynproj"));
    const auto external =
        ProjectCatalogStore::registerProjectPackage(root() + "/outside/Ext.orynproj", {"external"}).value();

    ASSERT_TRUE(ProjectCatalogStore::deleteProject(external.id));
    EXPECT_TRUE(QFileInfo(root() + "/outside/Ext.orynproj").isDir()) << "external folders stay";

    ASSERT_TRUE(ProjectCatalogStore::deleteProject(local.id));
    EXPECT_FALSE(QFileInfo::exists(local.filePath));
    // The package keeps its name below the trash's files folder, and its document is still in it,
    // so it was moved as a whole.
    EXPECT_TRUE(QFileInfo(trashFolder() + "/files/Local.orynproj/nle_project.json").exists());

    // A folder that is already gone must not stop the delete, or the entry could not be removed
    // from the catalog.
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(goneAlready.id));
    EXPECT_TRUE(loaded().projects.isEmpty());
}

TEST_F(ProjectCatalogOperationsTest, DeleteNeverTrashesAFolderThatIsNotAPackage)
{
    // A catalog edited by hand points a "local" entry at a precious folder.
    writeFile(root() + "/Documents/thesis.txt", "precious");
    const auto item = create("Film");
    // Saving a changed snapshot stands in for the hand edit: the entry keeps its "local" tag and
    // just its path is replaced.
    auto snapshot = loaded();
    snapshot.projects[0].filePath = root() + "/Documents";
    ASSERT_TRUE(ProjectCatalogStore::save(snapshot));

    const auto deleted = ProjectCatalogStore::deleteProject(item.id);
    // The call reports failure because the folder was left in place, even though the entry is
    // dropped.
    EXPECT_FALSE(deleted);
    EXPECT_EQ(readFile(root() + "/Documents/thesis.txt"), "precious");
    EXPECT_TRUE(loaded().projects.isEmpty()) << "the entry itself is forgotten";

    // A legacy per-project folder under the projects root may go.
    writeFile(appFolder() + "/projects/6F9619FF-8B86-D011-B42D-00C04FC964FF/project.json", "{}");
    writeFile(appFolder() + "/project_catalog.json",
              R"({"projects":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","name":"Old",)"
              R"("createdAtISO8601":"a","updatedAtISO8601":"b"}]})");
    // The current file takes precedence over the older catalog, so it has to go before the legacy
    // entry can be loaded and deleted.
    QFile::remove(libraryFile());
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(*parseUuid(u"6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    EXPECT_FALSE(QFileInfo::exists(appFolder() + "/projects/6F9619FF-8B86-D011-B42D-00C04FC964FF"));
}

TEST_F(ProjectCatalogOperationsTest, DeleteTrashesOnlyPackagesWhoseRealPathIsInTheLibrary)
{
    // A package elsewhere on disk, and a link to it planted in the projects folder.
    const auto source = create("Source");
    ASSERT_TRUE(copyPath(source.filePath, root() + "/Elsewhere/Keep.orynproj"));
    const QString link = defaultProjectsFolder() + "/Link.orynproj";
    ASSERT_TRUE(QFile::link(root() + "/Elsewhere/Keep.orynproj", link));
    struct Row {
        const char* name;
        QString path;
    };
    // The last two paths begin with the projects folder, so comparing text would accept them.
    // Resolving the link and the ".." steps shows that they lead elsewhere.
    const Row table[] = {
        {"outside the library", root() + "/Elsewhere/Keep.orynproj"},
        {"a link inside pointing out", link},
        {"a path climbing out", defaultProjectsFolder() + "/../../Elsewhere/Keep.orynproj"},
    };
    for (const Row& row : table) {
        const auto item = create(row.name);
        auto snapshot = loaded();
        // Source is in the catalog as well and is needed later, so just the entry made in this
        // round is redirected.
        for (auto& p : snapshot.projects)
            if (p.id == item.id)
                p.filePath = row.path;
        ASSERT_TRUE(ProjectCatalogStore::save(snapshot));
        EXPECT_FALSE(ProjectCatalogStore::deleteProject(item.id)) << row.name;
        EXPECT_TRUE(QFileInfo(root() + "/Elsewhere/Keep.orynproj/nle_project.json").exists()) << row.name;
    }
    // The link itself must survive too, not merely the package it points to.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The library's own packages still go to the trash.
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(source.id));
    EXPECT_FALSE(QFileInfo::exists(source.filePath));
}

TEST_F(ProjectCatalogOperationsTest, NamesThatCannotBeFolderNamesAreRefused)
{
    const auto film = create("Film");
    // These cover the parent folder, a path leading upwards, a hidden name, both kinds of
    // separator and a control character. Creation and renaming must apply the same rule.
    for (const char* name : {"..", "../up", ".dot", "a/b", "a\\b", "bell\x07"}) {
        ProjectCreationSettings settings;
        settings.name = QString::fromLatin1(name);
        settings.saveLocation = QUrl::fromLocalFile(defaultProjectsFolder());
        EXPECT_FALSE(ProjectCatalogStore::createProject(settings)) << name;
        EXPECT_FALSE(ProjectCatalogStore::renameProject(film.id, QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(loaded().projects.size(), 1);
    EXPECT_EQ(entry(film.id).filePath, film.filePath);
    // Hidden entries are listed too; otherwise a folder made for ".dot" would go unnoticed.
    EXPECT_EQ(QDir(defaultProjectsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Film.orynproj"});
}

TEST_F(ProjectCatalogOperationsTest, UnknownIdChangesNothingAndWritesNothing)
{
    // This puts a library file on disk, so there are bytes and a modification time to compare
    // afterwards.
    create("Film");
    const QByteArray before = readFile(libraryFile());
    const QDateTime modified = QFileInfo(libraryFile()).lastModified();
    const QUuid stranger = QUuid::createUuid();
    advance();
    // These four treat an unknown id as nothing to do and report success. The two that return an
    // entry also succeed, but with no entry inside.
    EXPECT_TRUE(ProjectCatalogStore::toggleFavorite(stranger));
    EXPECT_TRUE(ProjectCatalogStore::renameProject(stranger, "X"));
    EXPECT_TRUE(ProjectCatalogStore::archiveProject(stranger));
    EXPECT_TRUE(ProjectCatalogStore::deleteProject(stranger));
    EXPECT_FALSE(ProjectCatalogStore::markProjectOpened(stranger).value());
    EXPECT_FALSE(ProjectCatalogStore::duplicateProject(stranger).value());
    EXPECT_EQ(readFile(libraryFile()), before);
    EXPECT_EQ(QFileInfo(libraryFile()).lastModified(), modified);
}

TEST_F(ProjectCatalogOperationsTest, OpeningRefreshesFromThePackage)
{
    const auto item = create("Film");
    // The change is made in the package alone, so the trimmed name and the 250 frames can reach
    // the entry only by way of opening it.
    rewriteProject(item.filePath, [](Project& p) {
        p.name = "  Renamed Elsewhere ";
        p.timelines[0].durationFrames = 250;
    });
    const QString stamp = advance();
    const auto opened = ProjectCatalogStore::markProjectOpened(item.id).value().value();
    EXPECT_EQ(opened.name, "Renamed Elsewhere");
    EXPECT_EQ(opened.durationFrames, 250);
    EXPECT_EQ(opened.lastOpenedAtISO8601, stamp);
    EXPECT_EQ(opened.updatedAtISO8601, stamp);
    // Whole entries are compared, so the creation time is first set to what a load puts there: the
    // update stamp.
    auto stored = opened;
    stored.createdAtISO8601 = stamp; // the file keeps no creation time
    EXPECT_EQ(entry(item.id), stored);
}

TEST_F(ProjectCatalogOperationsTest, CopiesAndImportsKeepEveryFilesPermissions)
{
    const auto source = create("Private");
    // Files and folders as private (or as open) as their owner made them, and the
    // lock a session of the source holds, which is no part of a copy.
    const QList<std::pair<QString, QFileDevice::Permissions>> modes{
        {QStringLiteral("nle_project.json"), QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {QStringLiteral("notes.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner},
        {QStringLiteral("shared.txt"),
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther},
        {QStringLiteral("tool.sh"),
         QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
             | QFileDevice::ExeGroup},
        {QStringLiteral("private"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner},
        {QStringLiteral("private/key.txt"), QFileDevice::ReadOwner},
    };
    ASSERT_TRUE(QDir().mkpath(source.filePath + QStringLiteral("/private")));
    // The project document and the private folder exist by now; the remaining names get a small
    // file each.
    for (const auto& [name, mode] : modes) {
        const QString path = source.filePath + u'/' + name;
        if (!QFileInfo(path).exists()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("data");
        }
    }
    {
        // The inner scope closes the lock file, so its contents are on disk before a copy is made.
        QFile lock(ProjectLock::lockPath(source.filePath));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(R"({"host":"studio","pid":4242})");
    }
    // Going backwards sets private/key.txt before the folder that holds it, so a folder's mode
    // cannot get in the way of reaching its contents.
    for (auto it = modes.crbegin(); it != modes.crend(); ++it)
        ASSERT_TRUE(QFile::setPermissions(source.filePath + u'/' + it->first, it->second));

    struct Case {
        const char* what;
        std::function<std::optional<QString>()> copy;
    };
    const Case cases[] = {
        {"duplicate",
         [&]() -> std::optional<QString> {
             const auto copied = ProjectCatalogStore::duplicateProject(source.id);
             // A duplicate counts as made when both layers of the result hold a value; the path is
             // then passed on in the same form as the import's.
             return copied && *copied ? std::optional((*copied)->filePath) : std::nullopt;
         }},
        {"import",
         [&]() -> std::optional<QString> {
             const auto copied = ProjectCatalogStore::importProjectPackage(source.filePath);
             return copied ? std::optional(copied->filePath) : std::nullopt;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto copy = c.copy();
        ASSERT_TRUE(copy);
        // The mask keeps the owner, group and other bits and drops Qt's separate bits for the
        // current user, which the requested modes do not contain. Owner read and write is 0x6000;
        // QFileInfo may report 0x6600 for it, and both give 0x6000 under the mask.
        for (const auto& [name, mode] : modes)
            EXPECT_EQ(QFileInfo(*copy + u'/' + name).permissions().toInt() & 0x7077, mode.toInt() & 0x7077)
                << name.toStdString();
        EXPECT_FALSE(QFileInfo(ProjectLock::lockPath(*copy)).exists()) << "the source's lock is not copied";
    }
    // Gives the owner write and execute rights again, because removing what lies in a folder needs
    // both on that folder.
    for (const auto& [name, mode] : modes)
        QFile::setPermissions(source.filePath + u'/' + name, mode | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
