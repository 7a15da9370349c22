/*
 * Checks how output destinations are stored, edited, inspected and passed on to the render queue.
 * The store reads a JSON list from the user defaults and writes it back after each change, so the
 * tests look at both the store and the saved bytes. Folder checks run in the background and end
 * with a signal; a destination becomes the queue's output folder only when it is the default,
 * enabled and found usable. Tests that depend on a check therefore wait for that signal first.
 */
#include "Export/OutputDestinationsStore.h"

#include "Core/Services/RenderQueue.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace oryn {
namespace {

// The tests write and read this entry directly, so it must be the same key the store uses, or
// neither side would see the other's records.
constexpr const char* kKey = "oryn.outputDestinations.v1";

class OutputDestinations : public ::testing::Test {
protected:
    // Declared before the defaults, whose file lies inside it.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};

    // Complete apart from the optional "lastUsed". Tests remove or change one field to get the
    // case they need.
    static Json record(const char* name, const char* type, const QString& path = {})
    {
        return Json{{"id", std::string(name) + "-id"},
                    {"name", name},
                    {"type", type},
                    {"path", path.toStdString()},
                    {"isDefault", false},
                    {"isEnabled", true},
                    {"autoCopyOnExport", false},
                    {"exportPresets", Json::array()},
                    {"note", ""}};
    }
    // Reads the defaults and not the store, so it shows what was really saved. A key that was
    // never written gives a null value.
    Json stored() const
    {
        const auto bytes = defaults.dataValue(QString::fromLatin1(kKey));
        return bytes ? Json::parse(bytes->toStdString()) : Json();
    }
    // The spy sees only signals sent after this call, so call it before the event loop has had a
    // chance to deliver the check's result.
    static bool waitChecked(OutputDestinationsStore& store)
    {
        QSignalSpy spy(&store, &OutputDestinationsStore::checked);
        return spy.wait(600'000);
    }
    static QStringList names(const OutputDestinationsStore& store)
    {
        QStringList out;
        for (const OutputDestination& d : store.destinations())
            out << d.name;
        return out;
    }
};

// Of seven entries three are readable. The other four are a record without a note, a kind with a
// lower-case "folder", a plain string and an unknown kind, so required fields must be present and
// kinds are matched exactly.
TEST_F(OutputDestinations, KeepsTheReadableRecordsAndSetsTheOthersAside)
{
    Json noNote = record("No Note", "Local Folder");
    noNote.erase("note");
    Json usedNull = record("Used Null", "Cloud Folder");
    // Null is accepted here and means the same as no date, unlike a missing note, which makes a
    // record unreadable.
    usedNull["lastUsed"] = nullptr;
    Json used = record("Used", "Archive / LTO");
    used["lastUsed"] = 700'000'000.5;
    const Json list = Json::array({record("Edit Bay", "Local Folder"), noNote, record("Lower Case", "Local folder"),
                                   usedNull, Json("not a record"), used, record("Wrong Kind", "Dropbox")});
    ASSERT_TRUE(defaults.setData(QString::fromLatin1(kKey), QByteArray::fromStdString(list.dump())));

    OutputDestinationsStore store(defaults);
    EXPECT_EQ(names(store), (QStringList{"Edit Bay", "Used Null", "Used"}));
    EXPECT_EQ(store.unreadableCount(), 4);
    EXPECT_FALSE(store.destinations()[1].lastUsed);
    // The stored number counts seconds from 1 January 2001 UTC, which is 978,307,200 s after the
    // Unix epoch. The sum is 1,678,307,200, and the half second is dropped by the conversion to
    // whole seconds.
    EXPECT_EQ(store.destinations()[2].lastUsed->toSecsSinceEpoch(), 978'307'200 + 700'000'000);
    EXPECT_EQ(store.enabledCount(), 3);

    // A change keeps what could not be read; the record without a date is
    // written without the key.
    store.toggleEnabled(QStringLiteral("Edit Bay-id"));
    EXPECT_EQ(store.enabledCount(), 2);
    const Json saved = stored();
    ASSERT_TRUE(saved.is_array());
    // Three readable records and the four set aside; writing back only the readable ones would
    // lose the user's other entries.
    EXPECT_EQ(saved.size(), 7u);
    EXPECT_TRUE(std::ranges::any_of(saved, [](const Json& j) { return j == Json("not a record"); }));
    for (const Json& j : saved) {
        if (j.is_object() && j.value("name", "") == "Used Null") {
            EXPECT_FALSE(j.contains("lastUsed"));
        }
    }
    // A second store on the same defaults proves that both the order and the switched-off state
    // were saved.
    OutputDestinationsStore again(defaults);
    EXPECT_EQ(names(again), names(store));
    EXPECT_FALSE(again.destinations()[0].isEnabled);
}

TEST_F(OutputDestinations, AddsTogglesAndKeepsOneDefault)
{
    OutputDestinationsStore store(defaults);
    EXPECT_TRUE(store.destinations().isEmpty());
    store.newDestName = QStringLiteral("Client");
    store.newDestType = OutputDestType::networkShare;
    store.newDestPath = QString();
    store.addDestination();
    // The same name again: names may repeat, and the ids tell the two apart. The kind is not set
    // this time, because adding clears the name but keeps the kind.
    store.newDestName = QStringLiteral("Client");
    store.addDestination();
    ASSERT_EQ(store.destinations().size(), 2);
    const OutputDestination& a = store.destinations()[0];
    // The length of a UUID in text form with hyphens and without braces: 32 digits and 4 hyphens.
    EXPECT_EQ(a.id.size(), 36);
    EXPECT_EQ(a.id, a.id.toUpper());
    EXPECT_NE(a.id, store.destinations()[1].id);
    EXPECT_EQ(a.type, OutputDestType::networkShare);
    EXPECT_FALSE(a.isDefault);
    EXPECT_TRUE(a.isEnabled);
    EXPECT_TRUE(store.newDestName.isEmpty());
    EXPECT_EQ(store.newDestType, OutputDestType::networkShare) << "the kind stays as chosen";

    // The ids are copied out because the list changes below and positions shift when an entry is
    // removed.
    const QString first = store.destinations()[0].id;
    const QString second = store.destinations()[1].id;
    store.setDefault(first);
    store.setDefault(second);
    EXPECT_FALSE(store.destinations()[0].isDefault);
    EXPECT_TRUE(store.destinations()[1].isDefault);
    store.toggleEnabled(second);
    EXPECT_TRUE(store.destinations()[1].isDefault) << "a disabled default stays the default";
    // An id that is not in the list still clears the old default, so afterwards there is none.
    store.setDefault(QStringLiteral("nobody"));
    EXPECT_FALSE(store.destinations()[1].isDefault);
    store.remove(first);
    EXPECT_EQ(store.destinations().size(), 1);
    EXPECT_EQ(stored().size(), 1u);
}

TEST_F(OutputDestinations, ChecksFoldersAndMarksServicesNotConnected)
{
    const QString folder = dir->filePath(QStringLiteral("Deliveries"));
    QDir().mkpath(folder);
    QFile file(dir->filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The text is compared only by its beginning, since a usable folder's text goes on after
    // "Ready".
    struct Case {
        OutputDestType type;
        QString path;
        bool usable;
        QString text; // the start of the check's text
    };
    // Folder kinds are judged by their path: a trailing slash is accepted, "~" stands for the home
    // folder, and relative or empty paths are refused. Service kinds are "Not connected" whatever
    // the path, which the cloud case shows by using a folder that exists. Nothing can be created
    // in /proc on Linux, even by root.
    const Case cases[] = {
        {OutputDestType::localFolder, folder, true, QStringLiteral("Ready · ")},
        {OutputDestType::externalDrive, folder + QStringLiteral("/"), true, QStringLiteral("Ready · ")},
        {OutputDestType::localFolder, QStringLiteral("~"), true, QStringLiteral("Ready · ")},
        {OutputDestType::networkShare, dir->filePath(QStringLiteral("gone")), false,
         QStringLiteral("Folder not found")},
        {OutputDestType::localFolder, file.fileName(), false, QStringLiteral("Not a folder")},
        {OutputDestType::localFolder, QStringLiteral("relative/out"), false, QStringLiteral("Not a full folder path")},
        {OutputDestType::localFolder, QString(), false, QStringLiteral("No folder given")},
        {OutputDestType::localFolder, QStringLiteral("/proc"), false, QStringLiteral("Cannot be written to")},
        {OutputDestType::ftp, QStringLiteral("sftp://host/out"), false, QStringLiteral("Not connected")},
        {OutputDestType::cloudFolder, folder, false, QStringLiteral("Not connected")},
        {OutputDestType::reviewLink, QStringLiteral("https://example.invalid"), false, QStringLiteral("Not connected")},
    };
    for (const Case& c : cases) {
        OutputDestination d;
        d.type = c.type;
        d.path = c.path;
        const OutputDestinationCheck check = OutputDestinationsStore::inspect(d);
        EXPECT_EQ(check.usable, c.usable) << c.path.toStdString();
        EXPECT_TRUE(check.text.startsWith(c.text)) << c.path.toStdString() << ": " << check.text.toStdString();
    }
    if (geteuid() != 0) { // permission bits do not hold back root
        const QString locked = dir->filePath(QStringLiteral("Locked"));
        QDir().mkpath(locked);
        // The folder can still be listed and entered but nothing can be created in it, so
        // existence alone is not enough to pass.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        OutputDestination d;
        d.path = locked;
        EXPECT_EQ(OutputDestinationsStore::inspect(d).text, QStringLiteral("Cannot be written to"));
    }
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the write check leaves nothing behind";
}

// Follows the queue's folder through each condition in turn. The first destination exists and the
// second doesn't, and whenever the default can't be used the queue goes back to its own folder.
TEST_F(OutputDestinations, TheUsableDefaultIsTheQueuesOutputFolder)
{
    JobRegistry registry;
    RenderQueue queue(dir->filePath(QStringLiteral("queue")), registry);
    // Read before the store is attached, so it is the folder the queue uses on its own.
    const QString standard = queue.defaultOutputFolder();
    const QString folder = dir->filePath(QStringLiteral("Deliveries"));
    QDir().mkpath(folder);

    OutputDestinationsStore store(defaults, &queue);
    store.newDestName = QStringLiteral("Bay");
    store.newDestPath = folder;
    store.addDestination();
    store.newDestName = QStringLiteral("Gone");
    store.newDestPath = dir->filePath(QStringLiteral("gone"));
    store.addDestination();
    ASSERT_TRUE(waitChecked(store));
    EXPECT_TRUE(store.check(store.destinations()[0].id)->usable);
    // A usable destination changes nothing until it is made the default.
    EXPECT_EQ(queue.defaultOutputFolder(), standard);

    // The check result is already known, so the queue's folder changes within this call and no
    // further wait is needed.
    store.setDefault(store.destinations()[0].id);
    EXPECT_EQ(queue.defaultOutputFolder(), folder);
    store.toggleEnabled(store.destinations()[0].id);
    EXPECT_EQ(queue.defaultOutputFolder(), standard) << "a switched-off default is not used";
    store.toggleEnabled(store.destinations()[0].id);
    store.setDefault(store.destinations()[1].id);
    EXPECT_EQ(queue.defaultOutputFolder(), standard) << "a missing folder is not used";
    // Lets background checks end before the store, the queue and the registry go out of scope.
    registry.waitForIdle();
}

TEST_F(OutputDestinations, TheSavedDefaultReachesTheQueueWithoutThePanel)
{
    const QString folder = dir->filePath(QStringLiteral("Deliveries"));
    QDir().mkpath(folder);
    {
        // This store has no queue and is gone before the queue exists, so the saved defaults are
        // the only way the choice can reach it.
        OutputDestinationsStore earlier(defaults);
        earlier.newDestName = QStringLiteral("Bay");
        earlier.newDestPath = folder;
        earlier.addDestination();
        earlier.setDefault(earlier.destinations()[0].id);
    }
    JobRegistry registry;
    RenderQueue queue(dir->filePath(QStringLiteral("queue")), registry);
    OutputDestinationsStore* follower = OutputDestinationsStore::followSavedDefault(defaults, queue);
    EXPECT_EQ(follower->parent(), &queue);
    // The saved default is used only once its folder has been checked, so the queue is asked after
    // the signal.
    ASSERT_TRUE(waitChecked(*follower));
    EXPECT_EQ(queue.defaultOutputFolder(), folder);
    registry.waitForIdle();
}

} // namespace
} // namespace oryn
