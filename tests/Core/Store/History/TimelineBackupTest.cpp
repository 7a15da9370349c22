/*
 * Exercises timeline backups from file naming through writing, retention and triggers to
 * restoring. Tests share a fixture that owns the store, its defaults, a fake clock and temporary
 * folders, and that collects the messages the store reports. Work runs asynchronously, so a test
 * settles the fixture before it looks at entries, files or messages. Failures are checked from two
 * sides: the message must give a reason, and no entry may appear for a backup that was not made.
 * Some tests edit the stored history directly and reopen the store to see how it copes.
 */
#include "Core/Store/History/BackupFileName.h"
#include "Core/Store/History/BackupFixture.h"
#include "Core/Store/History/ProjectBackupStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/mount.h>

namespace oryn {
namespace {

using test::BackupFixture;
using test::sample;

// Returns nullopt when the restore is refused, because the callback then does not run. The
// callback writes to a local by reference, so settling before the return is required.
std::optional<Timeline> restored(BackupFixture& f, const QString& id, const BackupProject& p)
{
    std::optional<Timeline> out;
    f.store->restore(id, p, [&](const Timeline& t) { out = t; });
    f.settle();
    return out;
}

TEST(TimelineBackup, FileNamesFollowTheProjectAndTheSecond)
{
    // The 700 milliseconds do not show up in the names: the stamp stops at whole seconds. That is
    // why a second attempt needs a suffix.
    const QDateTime at(QDate(2026, 3, 1), QTime(14, 5, 9, 700), Qt::UTC);
    struct Case {
        const char* project;
        bool compressed;
        int attempt;
        const char* expected;
    };
    // Separators and colons become dashes and leading dots go, so "../../etc/x" turns into
    // "-..-etc-x". With ".." nothing is left, and the name falls back to Untitled just as for an
    // empty one. The attempt number goes before the extension, which keeps the file recognisable
    // as a backup.
    const Case cases[] = {
        {"Demo", false, 1, "Demo_2026-03-01T14-05-09Z.timeline.json"},
        {"Demo", true, 1, "Demo_2026-03-01T14-05-09Z.timeline.json.gz"},
        {"Act 1: Opening", false, 1, "Act 1- Opening_2026-03-01T14-05-09Z.timeline.json"},
        {"Demo", false, 2, "Demo_2026-03-01T14-05-09Z-2.timeline.json"},
        {"../../etc/x", false, 1, "-..-etc-x_2026-03-01T14-05-09Z.timeline.json"},
        {"", false, 1, "Untitled_2026-03-01T14-05-09Z.timeline.json"},
        {"..", false, 1, "Untitled_2026-03-01T14-05-09Z.timeline.json"},
    };
    for (const Case& c : cases) {
        const QString name = BackupFileName::make(QString::fromUtf8(c.project), at, c.compressed, c.attempt);
        EXPECT_EQ(name, QString::fromUtf8(c.expected)) << c.project;
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_TRUE(BackupFileName::isBackupFile(name));
    }
    EXPECT_FALSE(BackupFileName::isBackupFile(QStringLiteral("notes.txt")));
    // The extension matches here, but a leading dot rules the file out.
    EXPECT_FALSE(BackupFileName::isBackupFile(QStringLiteral(".Demo.timeline.json")));
}

TEST(TimelineBackup, TwoBackupsInOneSecondKeepTwoFiles)
{
    BackupFixture f;
    f.useLocalFolder();
    const BackupProject p = f.project(QStringLiteral("P1"), QStringLiteral("A:B"));
    Timeline first = sample(2);
    // The two samples differ in length so that swapped or overwritten files would show. sample(5)
    // is recorded as six clips, one more than the five on its primary storyline.
    Timeline second = sample(5);
    f.store->backup(f.request(p, first));
    // Requested without settling in between, so both backups normally fall into the same second
    // and compete for one file name.
    f.store->backup(f.request(p, second));
    f.settle();
    const QList<BackupEntry> entries = f.store->entries(p.id);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_NE(entries[0].filePath, entries[1].filePath);
    for (const BackupEntry& e : entries) {
        EXPECT_TRUE(QFileInfo(e.filePath).fileName().startsWith(u"A-B_")) << e.filePath.toStdString();
        EXPECT_FALSE(QFileInfo(e.filePath).fileName().contains(u':'));
        EXPECT_EQ(QFileInfo(e.filePath).absolutePath(), f.local);
        EXPECT_EQ(e.trigger, "Manual");
        // A megabyte is 1048576 bytes here, and the size is that of the file on disk, not of the
        // timeline in memory.
        EXPECT_DOUBLE_EQ(e.sizeMB, double(QFileInfo(e.filePath).size()) / 1048576.0);
    }
    // Newest first, and each entry reads back as the timeline it was made from.
    EXPECT_EQ(entries[0].clipCount, 6);
    EXPECT_EQ(restored(f, entries[0].id, p), second);
    EXPECT_EQ(restored(f, entries[1].id, p), first);
}

TEST(TimelineBackup, CompressedBackupsAreGzipFilesThatReadBack)
{
    BackupFixture f;
    BackupConfig config = f.store->config();
    // The sidecar destination is a folder beside the project package, named after the project:
    // "Demo Backups" for Demo.
    config.destination = BackupDestination::sidecar;
    config.compressBackups = true;
    f.store->setConfig(config);
    const BackupProject p = f.project();
    const Timeline t = sample(4);
    f.backUp(p, t);
    ASSERT_EQ(f.store->entries(p.id).size(), 1);
    const QString path = f.store->entries(p.id)[0].filePath;
    EXPECT_TRUE(path.endsWith(u".timeline.json.gz"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), f.packages + QStringLiteral("/Demo Backups"));
    QProcess gunzip;
    // The system tool serves as an independent reader, so the test does not depend on our own gzip
    // code agreeing with itself. The -t option checks the file without unpacking it to disk.
    gunzip.start(QStringLiteral("gunzip"), {QStringLiteral("-t"), path});
    ASSERT_TRUE(gunzip.waitForFinished(-1));
    EXPECT_EQ(gunzip.exitCode(), 0) << gunzip.readAllStandardError().toStdString();
    EXPECT_EQ(restored(f, f.store->entries(p.id)[0].id, p), t);
}

TEST(TimelineBackup, RetentionKeepsMilestonesAndDeletesOnlyItsOwnFiles)
{
    BackupFixture f;
    f.useLocalFolder();
    BackupConfig config = f.store->config();
    config.maxBackups = 3;
    f.store->setConfig(config);
    const BackupProject p = f.project();
    const BackupProject other = f.project(QStringLiteral("P2"), QStringLiteral("Other"));
    // A second project shares the folder and the history, to show that the limit is counted per
    // project.
    f.backUp(other, sample(1));
    f.backUp(p, sample(1));
    const BackupEntry milestone = f.store->entries(p.id)[0];
    f.store->setMilestone(milestone.id, QStringLiteral("Picture lock"));

    // A hand-edited entry pointing outside the backup folders.
    QDir().mkpath(f.root + QStringLiteral("/elsewhere"));
    // The name has the shape of a real backup, so a check on the name alone would not protect this
    // file. Its folder has to be taken into account.
    const QString foreign = f.root + QStringLiteral("/elsewhere/Keep_2026-01-01T00-00-00Z.timeline.json");
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    QList<BackupEntry> entries = f.store->allEntries();
    // Copying a real entry fills in every field, so the planted one decodes normally and differs
    // only where it is changed below.
    BackupEntry planted = entries.last();
    planted.id = QStringLiteral("planted");
    planted.projectID = p.id;
    planted.isMilestone = false;
    planted.filePath = foreign;
    entries.append(planted);
    // Written between launches, as a hand edit would be.
    f.store.reset();
    {
        // The old store is gone by now, and the one made by reopen() reads this list as its
        // history.
        Json stored = Json::array();
        for (const BackupEntry& e : entries)
            stored.push_back(toJson(e));
        f.defaults->setData(QStringLiteral("oryn.backupHistory.v1"), *encodeJson(stored));
    }
    f.reopen();

    QStringList older;
    // Four regular backups against a limit of three push out both the planted entry and the first
    // backup of this loop. The milestone does not use up a place, which leaves 3 + 1 = 4 entries.
    for (int i = 0; i < 4; ++i) {
        f.backUp(p, sample(2 + i));
        older << f.store->entries(p.id)[0].filePath;
    }
    const QList<BackupEntry> kept = f.store->entries(p.id);
    // The three newest plus the milestone; the other project is untouched.
    ASSERT_EQ(kept.size(), 4);
    EXPECT_EQ(kept.last().id, milestone.id);
    EXPECT_TRUE(kept.last().isMilestone);
    EXPECT_EQ(kept.last().label, "Picture lock");
    EXPECT_TRUE(QFileInfo::exists(milestone.filePath));
    EXPECT_EQ(f.store->entries(other.id).size(), 1);
    // The oldest regular backup was dropped with its file; the stray path was left alone.
    EXPECT_FALSE(QFileInfo::exists(older[0]));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(QFileInfo::exists(older[i]));
    EXPECT_TRUE(QFileInfo::exists(foreign));
}

TEST(TimelineBackup, AnotherProjectsBackupIsNotRestored)
{
    BackupFixture f;
    f.useLocalFolder();
    const BackupProject mine = f.project(QStringLiteral("P1"), QStringLiteral("Mine"));
    const BackupProject theirs = f.project(QStringLiteral("P2"), QStringLiteral("Theirs"));
    f.backUp(theirs, sample(2));
    const QString id = f.store->entries(theirs.id)[0].id;
    EXPECT_TRUE(f.store->entries(mine.id).isEmpty());
    // Refused because of the project passed in, not because of the file: the same id restores for
    // its owner at the end of the test.
    EXPECT_FALSE(restored(f, id, mine));
    EXPECT_EQ(f.messages.last(), "This backup belongs to another project.");
    EXPECT_TRUE(f.failures.last());
    EXPECT_TRUE(restored(f, id, theirs));
}

TEST(TimelineBackup, TriggersRunOnTheirEvents)
{
    BackupFixture f;
    f.useLocalFolder();
    const BackupProject p = f.project();
    // Counts how often the store asks for a timeline by itself. Backups requested by noteSaved and
    // noteExportStarting bring their own request and leave it unchanged.
    int asked = 0;
    f.store->setSource([&]() -> std::optional<BackupRequest> {
        ++asked;
        return f.request(p, sample(1));
    });
    BackupConfig config = f.store->config();
    config.trigger = BackupTrigger::timer15;
    f.store->setConfig(config);
    // Fifteen minutes in seconds. The clock is advanced in milliseconds, so 899 * 1000 stops one
    // second short and must not fire yet.
    EXPECT_EQ(f.store->nextBackupIn(), 900);
    f.clock.advance(899 * 1000);
    EXPECT_EQ(f.store->nextBackupIn(), 1);
    EXPECT_EQ(asked, 0);
    f.clock.advance(1000);
    f.settle();
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(f.store->entries(p.id).size(), 1);
    EXPECT_EQ(f.store->entries(p.id)[0].trigger, "Every 15 Minutes");
    // The timer starts a full new period after it has fired.
    EXPECT_EQ(f.store->nextBackupIn(), 900);

    // Saving and exporting back up only under their own trigger.
    f.store->noteSaved(f.request(p, sample(1)));
    f.store->noteExportStarting(f.request(p, sample(1)));
    f.settle();
    EXPECT_EQ(f.store->entries(p.id).size(), 1);
    config.trigger = BackupTrigger::onSave;
    f.store->setConfig(config);
    // Zero means that no timed backup is pending, as with the triggers that wait for an event.
    EXPECT_EQ(f.store->nextBackupIn(), 0);
    f.store->noteSaved(f.request(p, sample(1)));
    f.settle();
    config.trigger = BackupTrigger::onExport;
    f.store->setConfig(config);
    // Ignored under the export trigger. The total is therefore three: one from the timer, one from
    // the save and one from the export.
    f.store->noteSaved(f.request(p, sample(1)));
    f.store->noteExportStarting(f.request(p, sample(1)));
    f.settle();
    const QList<BackupEntry> entries = f.store->entries(p.id);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].trigger, "Before Export");
    EXPECT_EQ(entries[1].trigger, "On Every Save");
    // An hour would cover four periods of the former timer, so an unchanged count shows that
    // changing the trigger stopped it.
    f.clock.advance(3600 * 1000);
    EXPECT_EQ(asked, 1);
}

TEST(TimelineBackup, AFolderThatCannotBeWrittenGivesAMessageAndNoEntry)
{
    BackupFixture f;
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    // Permission bits do not stop root from writing, but a read-only mount does. Mounting itself
    // needs privileges, so the test is skipped where it is not permitted.
    if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV,
                "size=64k")
        != 0)
        GTEST_SKIP() << "cannot mount a read-only tmpfs here; needs root with the mount capability";
    BackupConfig config = f.store->config();
    config.destination = BackupDestination::external;
    config.customPath = mountPoint.path();
    f.store->setConfig(config);
    const BackupProject p = f.project();
    // The unmount comes straight after this call and before the assertions, since a failing ASSERT
    // returns early and would leave the folder mounted.
    f.backUp(p, sample(2));
    ::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH);
    EXPECT_TRUE(f.store->allEntries().isEmpty());
    ASSERT_FALSE(f.messages.isEmpty());
    EXPECT_TRUE(f.messages.last().startsWith(u"Could not back up “Demo”: ")) << f.messages.last().toStdString();
    EXPECT_TRUE(f.failures.last());
    EXPECT_FALSE(f.store->isBackingUp());
}

TEST(TimelineBackup, NothingToBackUpOrNoFolderAddsNoEntry)
{
    BackupFixture f;
    // An empty package path stands for a project that was never saved, so there is no place for
    // backups next to it.
    const BackupProject unsaved{QStringLiteral("P9"), QStringLiteral("New"), QString()};
    f.store->backup(f.request(f.project(), std::nullopt));
    f.store->backup(f.request(unsaved, sample(1)));
    BackupConfig config = f.store->config();
    // External is chosen without a custom path, which must be reported as a missing choice and not
    // as a failed write.
    config.destination = BackupDestination::external;
    f.store->setConfig(config);
    f.store->backup(f.request(f.project(), sample(1)));
    Timeline broken = sample(1);
    // The folder is valid this time, so the NaN frame rate is the only thing left that can stop
    // the backup.
    broken.frameRate = std::numeric_limits<double>::quiet_NaN();
    f.useLocalFolder();
    f.backUp(f.project(), broken);
    EXPECT_TRUE(f.store->allEntries().isEmpty());
    ASSERT_EQ(f.messages.size(), 4);
    EXPECT_EQ(f.messages[0], "Nothing backed up: no timeline is open.");
    EXPECT_EQ(f.messages[1], "Could not back up “New”: Save the project first: its backups go next to it.");
    EXPECT_EQ(f.messages[2], "Could not back up “Demo”: Choose the folder on the external drive first.");
    EXPECT_TRUE(f.messages[3].contains(u"not a finite number")) << f.messages[3].toStdString();
    // The folder may be absent or empty, but a partly written file must not remain in it.
    EXPECT_FALSE(QDir(f.local).exists() && !QDir(f.local).isEmpty());
}

TEST(TimelineBackup, DamagedBackupFilesAreRefusedWithTheReason)
{
    BackupFixture f;
    BackupConfig config = f.store->config();
    config.destination = BackupDestination::local;
    f.store->setConfig(config);
    const BackupProject p = f.project();
    f.backUp(p, sample(3));
    // The first backup was compressed and this one is not. With the newest first, entry 0 is the
    // plain file and entry 1 the gzip file.
    config.compressBackups = false;
    f.store->setConfig(config);
    f.backUp(p, sample(3));
    const QList<BackupEntry> entries = f.store->entries(p.id);
    ASSERT_EQ(entries.size(), 2);
    const QString plain = entries[0].filePath;
    const QString packed = entries[1].filePath;
    ASSERT_TRUE(packed.endsWith(u".gz"));

    QFile gz(packed);
    ASSERT_TRUE(gz.open(QIODevice::ReadWrite));
    // Half a gzip file still starts with a valid header, so the damage only shows while unpacking.
    gz.resize(gz.size() / 2);
    gz.close();
    QFile json(plain);
    ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This is valid JSON with too few fields for a timeline, so it gets past the parser and has to
    // be refused when decoded.
    json.write(R"({"id": "T1", "name": "x"})");
    json.close();

    for (const BackupEntry& e : entries) {
        EXPECT_FALSE(restored(f, e.id, p));
        EXPECT_TRUE(f.messages.last().startsWith(u"Could not read “" + QFileInfo(e.filePath).fileName() + u"”: "))
            << f.messages.last().toStdString();
        // The prefix check would also pass with nothing after the colon. Requiring a longer
        // message than the fixed text plus the file name proves that a reason is given.
        EXPECT_GT(f.messages.last().size(),
                  QStringLiteral("Could not read “”: ").size() + QFileInfo(e.filePath).fileName().size());
    }
    EXPECT_FALSE(f.store->isRestoring());
}

TEST(TimelineBackup, HistoryAndSettingsSurviveAndABadEntryIsKept)
{
    BackupFixture f;
    f.useLocalFolder();
    BackupConfig config = f.store->config();
    config.trigger = BackupTrigger::timer60;
    config.maxBackups = 7;
    config.includeMedia = true;
    f.store->setConfig(config);
    const BackupProject p = f.project();
    f.backUp(p, sample(1));
    f.store.reset();

    // One entry spoilt by hand: the others still load, and the spoilt one is written back.
    auto stored = parseJson(*f.defaults->dataValue(QStringLiteral("oryn.backupHistory.v1")));
    ASSERT_TRUE(stored);
    Json broken = (*stored)[0];
    // An entry without its label cannot be decoded, though the rest of the list is intact.
    broken.erase("label");
    stored->push_back(broken);
    f.defaults->setData(QStringLiteral("oryn.backupHistory.v1"), *encodeJson(*stored));
    f.reopen();
    EXPECT_EQ(f.store->config(), config);
    EXPECT_EQ(f.store->nextBackupIn(), 3600);
    ASSERT_EQ(f.store->entries(p.id).size(), 1);
    // A new backup makes the store write its history again, which is the moment a spoilt entry
    // could get lost. Two good entries and the spoilt one make three.
    f.backUp(p, sample(1));
    EXPECT_EQ(f.store->entries(p.id).size(), 2);
    auto after = parseJson(*f.defaults->dataValue(QStringLiteral("oryn.backupHistory.v1")));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size(), 3u);
}

TEST(TimelineBackup, IncludedMediaIsPlacedBesideTheBackup)
{
    BackupFixture f;
    f.useLocalFolder();
    BackupConfig config = f.store->config();
    config.includeMedia = true;
    f.store->setConfig(config);
    QDir().mkpath(f.root + QStringLiteral("/media"));
    const QString clipPath = f.root + QStringLiteral("/media/shot.mov");
    {
        QFile file(clipPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    BackupRequest r = f.request(f.project(), sample(1));
    // The second path does not exist. A missing media file must not turn the whole backup into a
    // failure.
    r.mediaPaths = {clipPath, f.root + QStringLiteral("/media/missing.mov")};
    f.store->backup(r);
    f.settle();
    ASSERT_EQ(f.store->allEntries().size(), 1);
    QString media = f.store->allEntries()[0].filePath;
    // The media folder takes the backup's name without its extension, so "X.timeline.json" has its
    // media in "X Media".
    media.chop(QStringLiteral(".timeline.json").size());
    media += QStringLiteral(" Media/shot.mov");
    QFile copy(media);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << media.toStdString();
    EXPECT_EQ(copy.readAll(), QByteArray(4096, 'x'));
    EXPECT_FALSE(f.failures.last());
    // Removing the entry removes its file and the media beside it.
    f.store->remove(f.store->allEntries()[0].id);
    EXPECT_FALSE(QFileInfo::exists(media));
    // Only the copy goes with the entry; the user's original media stays where it was.
    EXPECT_TRUE(QFileInfo::exists(clipPath));
}

TEST(TimelineBackup, RestoreThroughTheEditorIsOneUndoStep)
{
    BackupFixture f;
    f.useLocalFolder();
    const Timeline before = sample(2);
    EditorStore editor(test::project({before}), f.defaults.get());
    const BackupProject p{editor.project()->id, editor.project()->name, f.packages + QStringLiteral("/Test.oryn")};
    f.backUp(p, sample(5));
    // The store only hands over the timeline. Applying it through replaceTimeline is what makes
    // the restore undoable.
    f.store->restore(f.store->entries(p.id)[0].id, p, [&](const Timeline& t) { editor.replaceTimeline(t); });
    f.settle();
    EXPECT_EQ(editor.currentTimeline()->primaryStoryline.size(), 5);
    // Exactly one step, so a single undo brings back the whole earlier timeline.
    ASSERT_EQ(editor.undoStack().size(), 1);
    EXPECT_EQ(editor.undoStack().last()->name(), "Restore Snapshot");
    editor.undo();
    EXPECT_EQ(*editor.currentTimeline(), before);
}

} // namespace
} // namespace oryn
