/*
 * Exercises the library list from creation to removal, together with its folders on disk, its
 * background measuring and its stored JSON form. The fixture points the standard locations at a
 * temporary folder and keeps the defaults file there too, so stores opened in one test share their
 * saved list but touch nothing outside it. A test fills in the new-library fields, calls
 * createLibrary and then reads the result from libraries() and message(). Measuring runs on after
 * a library is created, so its figures have to be waited for.
 */
#include "Media/Libraries/LibraryManagerStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class LibraryManager : public ::testing::Test {
protected:
    void SetUp() override { StandardLocations::setOverrideRoot(dir->path()); }
    // The override is set through a static call and would outlast the test. It is undone here,
    // before the members go and the temporary folder is deleted.
    void TearDown() override { StandardLocations::setOverrideRoot({}); }
    // Each call builds a new store on the same defaults, so a second one shows what the first has
    // saved.
    std::unique_ptr<LibraryManagerStore> open() { return std::make_unique<LibraryManagerStore>(defaults); }
    bool create(LibraryManagerStore& store, const QString& name, LibraryStorageType kind = LibraryStorageType::managed,
                const QString& folder = {})
    {
        // createLibrary reads the name and storage type from these public fields and takes only
        // the folder as an argument. The sheet flag is raised first so that a test can see whether
        // the call lowered it.
        store.newLibraryName = name;
        store.newLibraryStorage = kind;
        store.showNewLibrarySheet = true;
        return store.createLibrary(folder);
    }
    QString librariesRoot() const { return dir->path() + QStringLiteral("/Videos/ORYN Libraries"); }
    // The ASSERT macros return from the function they stand in, so this helper has to return void.
    static void write(const QString& path, qint64 bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }

    // Must stay above defaults, whose initialiser asks this folder for the path of its ini file.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
};

TEST_F(LibraryManager, AManagedLibraryGetsAFolderOfItsOwnWhateverItsName)
{
    auto store = open();
    EXPECT_FALSE(create(*store, QStringLiteral("  \t ")));
    EXPECT_TRUE(store->showNewLibrarySheet) << "a blank name changes nothing";
    // Outer spaces are trimmed, slashes become dashes and leading dots are dropped: "../../etc"
    // turns into "..-..-etc" and then "-..-etc". The order of the rows matters, since the last one
    // gets its " 2" because the first has already taken the folder "Holiday 2026.orynlibrary".
    const struct {
        const char* name;
        const char* folder;
    } names[] = {
        {" Holiday 2026 ", "Holiday 2026.orynlibrary"},
        {"../../etc", "-..-etc.orynlibrary"},
        {"a/b", "a-b.orynlibrary"},
        {".hidden", "hidden.orynlibrary"},
        {"Holiday 2026", "Holiday 2026 2.orynlibrary"},
    };
    for (const auto& n : names) {
        ASSERT_TRUE(create(*store, QString::fromUtf8(n.name))) << n.name << store->message().toStdString();
        const ORYNLibrary& made = store->libraries().last();
        EXPECT_EQ(made.path, librariesRoot() + u'/' + QString::fromUtf8(n.folder)) << n.name;
        EXPECT_TRUE(QFileInfo(made.path).isDir()) << n.name;
        EXPECT_EQ(made.name, QString::fromUtf8(n.name)) << "the name is kept as typed";
        EXPECT_FALSE(made.isOpen);
        EXPECT_FALSE(made.isDefault);
        EXPECT_EQ(made.id, made.id.toUpper());
    }
    // A successful create resets the form: the sheet closes, the name is emptied and the storage
    // type returns to managed.
    EXPECT_FALSE(store->showNewLibrarySheet);
    EXPECT_TRUE(store->newLibraryName.isEmpty());
    EXPECT_EQ(store->newLibraryStorage, LibraryStorageType::managed);
    EXPECT_FALSE(store->selectedId) << "a new library is not selected";

    // A control character within the name is refused with a message. Neither this attempt nor the
    // cloud one adds a row, so the count below stays at the five made in the loop.
    EXPECT_FALSE(create(*store, QStringLiteral("Tab\x01name")));
    EXPECT_FALSE(store->message().isEmpty());
    EXPECT_FALSE(create(*store, QStringLiteral("Remote"), LibraryStorageType::cloud));
    EXPECT_EQ(store->message(), QStringLiteral("No cloud storage is configured."));
    EXPECT_EQ(store->libraries().size(), 5);
    EXPECT_EQ(open()->libraries().size(), 5) << "the list is kept";
}

TEST_F(LibraryManager, AnExternalLibraryLinksAWritableFolder)
{
    auto store = open();
    const QString linked = dir->filePath(QStringLiteral("Card"));
    ASSERT_TRUE(QDir().mkpath(linked));
    EXPECT_FALSE(create(*store, QStringLiteral("Card"), LibraryStorageType::external, dir->filePath("missing")));
    EXPECT_EQ(store->message(), QStringLiteral("That folder does not exist."));
    // Read and execute without write makes the folder visible but not writable. A process running
    // as root passes the write check regardless, hence the condition around the refusal checks.
    ASSERT_TRUE(QFile::setPermissions(linked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (!QFileInfo(linked).isWritable()) {
        EXPECT_FALSE(create(*store, QStringLiteral("Card"), LibraryStorageType::external, linked));
        EXPECT_EQ(store->message(), QStringLiteral("That folder cannot be written to."));
        EXPECT_TRUE(store->libraries().isEmpty());
    }
    // Write access has to come back before the same folder can be linked successfully.
    QFile::setPermissions(linked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(create(*store, QStringLiteral("Card"), LibraryStorageType::external, linked));
    EXPECT_EQ(store->libraries().last().path, linked);
}

TEST_F(LibraryManager, OpenCloseDefaultAndRemoveFollowTheFlagRules)
{
    auto store = open();
    for (const char* n : {"A", "B", "C"})
        ASSERT_TRUE(create(*store, QString::fromLatin1(n)));
    const QString a = store->libraries()[0].id;
    const QString b = store->libraries()[1].id;
    const QString c = store->libraries()[2].id;
    // Taken before opening, to show that openLibrary leaves the date as it was.
    const QDateTime opened = store->libraries()[1].lastOpenedDate;
    store->openLibrary(a);
    // Opening b closes a, so one library is open at a time, and the opened one becomes the
    // selection.
    store->openLibrary(b);
    EXPECT_FALSE(store->libraries()[0].isOpen);
    EXPECT_TRUE(store->libraries()[1].isOpen);
    EXPECT_EQ(store->selectedId, b);
    EXPECT_EQ(store->libraries()[1].lastOpenedDate, opened);
    store->closeLibrary(b);
    EXPECT_FALSE(store->libraries()[1].isOpen);
    EXPECT_EQ(store->selectedId, b) << "closing keeps the selection";
    // An id that matches no library leaves selected() without a result instead of falling back to
    // the earlier choice.
    store->openLibrary(QStringLiteral("nobody"));
    EXPECT_FALSE(store->selected());

    store->setDefault(a);
    // The default flag moves from a to b, and b is then protected from removal.
    store->setDefault(b);
    EXPECT_FALSE(store->libraries()[0].isDefault);
    EXPECT_TRUE(store->libraries()[1].isDefault);
    store->removeLibrary(b);
    EXPECT_EQ(store->libraries().size(), 3) << "the default cannot be removed";
    // Removing the selected library must also clear selectedId, or it would name a row that is
    // gone.
    store->selectedId = c;
    store->removeLibrary(c);
    EXPECT_EQ(store->libraries().size(), 2);
    EXPECT_FALSE(store->selectedId);
    EXPECT_TRUE(QFileInfo::exists(librariesRoot() + QStringLiteral("/C.orynlibrary"))) << "nothing on disk goes";
}

TEST_F(LibraryManager, SizesAndCountsAreMeasuredFromTheFolder)
{
    const QString folder = dir->filePath(QStringLiteral("Lib"));
    write(folder + QStringLiteral("/a.mov"), 1000);
    write(folder + QStringLiteral("/sub/b.wav"), 2000);
    write(folder + QStringLiteral("/notes.txt"), 500);
    write(folder + QStringLiteral("/Film.orynproj/media/c.mp4"), 3000);
    write(folder + QStringLiteral("/Other.orynproj/project.json"), 10);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/a.mov"), folder + QStringLiteral("/link.mov")));
    const LibraryFigures figures = LibraryManagerStore::measureFolder(folder);
    // The clips are a.mov, b.wav and c.mp4, the last one found inside a project folder. The two
    // events are the .orynproj folders. The size takes in the text and JSON files as well: 1000 +
    // 2000 + 500 + 3000 + 10 = 6510 bytes.
    EXPECT_EQ(figures.clipCount, 3);
    EXPECT_EQ(figures.eventCount, 2);
    EXPECT_DOUBLE_EQ(figures.sizeGB, 6510 / 1e9) << "links are not counted twice";

    auto store = open();
    ASSERT_TRUE(create(*store, QStringLiteral("Lib"), LibraryStorageType::external, folder));
    QSignalSpy changed(store.get(), &LibraryManagerStore::changed);
    // createLibrary returns before the folder is measured. The wait keeps the event loop running
    // so the result can arrive, and ten minutes is just the upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store->isMeasuring(); }, 600'000));
    EXPECT_EQ(store->libraries().last().clipCount, 3);
    EXPECT_EQ(store->libraries().last().eventCount, 2);
}

TEST_F(LibraryManager, TheStoredFormIsStrict)
{
    ORYNLibrary library;
    library.id = QStringLiteral("ID");
    library.name = QStringLiteral("N");
    library.path = QStringLiteral("/p");
    library.storageType = LibraryStorageType::external;
    // 978307200 seconds after 1970 is the start of 2001 in UTC, so this date is stored as 0.
    library.createdDate = QDateTime::fromMSecsSinceEpoch(978307200000, Qt::UTC);
    library.lastOpenedDate = library.createdDate;
    Json json = toJson(library);
    ORYNLibrary back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back, library);
    EXPECT_EQ(json["createdDate"], 0) << "seconds since 2001";
    // A missing key makes decoding fail; it is not filled with a default.
    json.erase("eventCount");
    EXPECT_FALSE(fromJson(json, back));
    // Start again from a complete object, so that the capitalised storage type is the one thing
    // wrong with it.
    json = toJson(library);
    json["storageType"] = "External";
    EXPECT_FALSE(fromJson(json, back));
}

} // namespace
} // namespace oryn
