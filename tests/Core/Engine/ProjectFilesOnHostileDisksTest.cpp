// Catalogs, packages and hand-off files that are not what their names say, a
// full volume, and names no file may carry.

#include "CatalogFixture.h"

#include "Core/Engine/WebHandoff/WebHandoffBundle.h"

#include "Platform/Foundation/StandardLocations.h"

#include "support/TinyVolume.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using namespace oryn;

namespace {

// The helpers that plant files first create the parent folder and remove whatever holds the name,
// so a case can replace what the previous one left. An ASSERT inside them ends only the helper,
// not the test that called it.
class ProjectFilesOnHostileDisksTest : public test::CatalogTest {
public:
    static void makeFifo(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    }
    static void makeLink(const QString& target, const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(target, path)) << path.toStdString();
    }
    // Hidden entries are listed so that a leftover dot file shows up, and sorting by name makes
    // two listings comparable with a plain equality.
    static QStringList entriesOf(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

} // namespace

// Opening a pipe for reading normally waits for a writer, and /dev/zero never reaches its end, so
// a reader that just opened these would hang. Returning at all is therefore part of what is
// tested.
TEST_F(ProjectFilesOnHostileDisksTest, SpecialFilesInPlaceOfDocumentsGiveClearErrorsWithoutBlocking)
{
    const auto item = create("Film");
    const QString document = item.filePath + "/nle_project.json";
    // A copy of a good document, so the link to it is refused for where it points and not for what
    // it holds.
    writeFile(root() + "/elsewhere/nle_project.json", readFile(document));

    struct Case {
        const char* what;
        std::function<void()> plant;
        const char* fragment;
    };
    const Case cases[] = {
        {"a pipe", [&] { makeFifo(document); }, "pipe"},
        {"a link to an endless device", [&] { makeLink("/dev/zero", document); }, "outside"},
        {"a link out of the package", [&] { makeLink(root() + "/elsewhere/nle_project.json", document); }, "outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        const auto project = ProjectPackageStore::readProject(item.filePath);
        ASSERT_FALSE(project);
        EXPECT_TRUE(project.error().reason.contains(QLatin1String(c.fragment)))
            << project.error().message().toStdString();
        EXPECT_FALSE(ProjectPackageStore::validatePackage(item.filePath).isValid);
    }

    // The same for the catalog itself and for a hand-off file dropped on the browser.
    const QByteArray catalog = readFile(libraryFile());
    for (const auto& plant : {std::function<void()>([&] { makeFifo(libraryFile()); }),
                              std::function<void()>([&] { makeLink("/dev/zero", libraryFile()); })}) {
        plant();
        const auto loaded = ProjectCatalogStore::load();
        ASSERT_FALSE(loaded);
        EXPECT_TRUE(loaded.error().reason.startsWith(QLatin1String("Not a file that can be read")))
            << loaded.error().message().toStdString();
    }
    // The link to the device has to go first, because an ordinary open for writing would follow it
    // and the catalog would not be restored.
    QFile::remove(libraryFile());
    writeFile(libraryFile(), catalog);
    makeFifo(root() + "/incoming/handoff.json");
    EXPECT_FALSE(WebHandoffBundle::readAccepted(root() + "/incoming/handoff.json"));
    makeLink("/dev/zero", root() + "/incoming/zero.json");
    EXPECT_FALSE(WebHandoffBundle::readAccepted(root() + "/incoming/zero.json"));
}

TEST_F(ProjectFilesOnHostileDisksTest, AHugeProjectDocumentIsRefusedWithAMessage)
{
    const auto item = create("Film");
    const QString document = item.filePath + "/nle_project.json";
    QFile file(document);
    // Opening for reading and writing keeps the existing JSON at the front. The resize then
    // extends the file with zero bytes to 300 MiB, or 314,572,800 bytes.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(300LL * 1024 * 1024)); // sparse: takes no space
    file.close();
    const auto project = ProjectPackageStore::readProject(item.filePath);
    ASSERT_FALSE(project);
    // The zero bytes would also make the JSON invalid, so the test insists on the size as the
    // reason and not just on a refusal.
    EXPECT_TRUE(project.error().reason.contains(QLatin1String("too large"))) << project.error().message().toStdString();
}

TEST_F(ProjectFilesOnHostileDisksTest, ACatalogChangeOnAFullDiskFailsAndKeepsTheCatalog)
{
    test::TinyVolume volume("size=512k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    // Must come before the projects are created, so that their catalog lands on the small volume.
    // It is pointed back at the fixture's root at the end.
    StandardLocations::setOverrideRoot(volume.path());
    const auto first = create("One");
    const auto second = create("Two");
    const QString catalogPath = volume.path() + "/data/ORYN/ProjectLibrary.json";
    const QByteArray before = readFile(catalogPath);
    // Without this, the later comparison could succeed by finding two empty files equal.
    ASSERT_FALSE(before.isEmpty());

    volume.fill();
    // The second attempt shows that the first failure left things in a state where the next change
    // fails just as cleanly.
    for (const QUuid& id : {first.id, second.id}) {
        const auto toggled = ProjectCatalogStore::toggleFavorite(id);
        ASSERT_FALSE(toggled);
        EXPECT_TRUE(toggled.error().reason.contains(QLatin1String("disk is full")))
            << toggled.error().message().toStdString();
        // Byte for byte the same: neither cut short nor partly rewritten.
        EXPECT_EQ(readFile(catalogPath), before);
    }
    // Nothing was lost: the catalog still loads, and works again once there is room.
    EXPECT_EQ(loaded().projects.size(), 2);
    volume.drain();
    ASSERT_TRUE(ProjectCatalogStore::toggleFavorite(first.id));
    // Also shows that the failed toggle left no trace. Had it counted, this one would have been
    // the second flip and turned the favorite off again.
    EXPECT_TRUE(entry(first.id).isFavorite);
    StandardLocations::setOverrideRoot(root());
}

TEST_F(ProjectFilesOnHostileDisksTest, NamesWithControlCharactersAreRefusedBeforeAnyFileChanges)
{
    const auto item = create("Film");
    const QStringList before = entriesOf(defaultProjectsFolder());
    const QByteArray catalog = readFile(libraryFile());
    // Each name hides its control character at a different place in the range. The zero is added
    // as a QChar because a C string would end there: a C path call would see only "Cut" of the
    // first name. U+0085 lies above ASCII, so a test for codes below 0x20 alone would miss it.
    const QString names[] = {QString("Cut") + QChar(0) + "/../../evil", "Line\nbreak", "Bell\a", "Esc\x1b[31m",
                             QString("C1") + QChar(0x85) + "next"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto renamed = ProjectCatalogStore::renameProject(item.id, name);
        ASSERT_FALSE(renamed);
        EXPECT_TRUE(renamed.error().reason.contains(QLatin1String("control characters")));
        EXPECT_FALSE(ProjectCatalogStore::createProject(name));
        // Checked after both the rename and the create, so neither may leave a folder behind
        // before refusing.
        EXPECT_EQ(entriesOf(defaultProjectsFolder()), before);
        EXPECT_EQ(readFile(libraryFile()), catalog);
    }
    // A hand-off that names its project so is refused before a package is made.
    WebHandoffBundle bundle;
    // Set to the current version so that the schema cannot be the reason for the refusal.
    bundle.schemaVersion = WebHandoffBundle::kSchemaVersion;
    bundle.bundle.metadata.projectName = QString("Web") + QChar(0) + "Cut";
    writeFile(root() + "/incoming/handoff.json", "{}");
    EXPECT_FALSE(ProjectCatalogStore::registerWebHandoffJSONFile(root() + "/incoming/handoff.json", bundle));
    EXPECT_EQ(entriesOf(defaultProjectsFolder()), before);

    // White space at the ends is still only trimmed.
    ASSERT_TRUE(ProjectCatalogStore::renameProject(item.id, "\tNew Name\n"));
    // Tab and newline are control characters too, so this name passes only if trimming comes
    // before the check: "\tNew Name\n" is already "New Name" by then, whereas the newline inside
    // "Line\nbreak" remains.
    EXPECT_EQ(entry(item.id).name, "New Name");
}
