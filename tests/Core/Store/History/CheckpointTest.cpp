/*
 * Records, restores, forks and deletes checkpoints in a package under the test root, and compares
 * the store's list, status text and files on disk with what is expected. A timeline goes in
 * through record(), is kept as an archive file beside an entry in the checkpoint list, and comes
 * back through a callback passed to restore() or forkFrom(). The work may still be running when
 * those calls return, so the tests call settle() before they read the outcome. A new store over
 * the same package path stands for reopening the project, which separates what was written from
 * what was merely in memory.
 */
#include "Core/Engine/PersistenceFixture.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Store/History/CheckpointFork.h"
#include "Core/Store/History/CheckpointStore.h"
#include "Core/Store/History/ProjectSnapshotStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

class Checkpoint : public test::PersistenceTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the package path below is built from root().
        PersistenceTest::SetUp();
        package = root() + QStringLiteral("/Film.orynproj");
        store = std::make_unique<CheckpointStore>(package, &jobs);
    }
    void settle()
    {
        // One changed signal does not prove that the work is over, so isBusy() is asked again
        // after each one. A store that is already idle skips the loop, which makes settle()
        // harmless after a call that was refused at once.
        while (store->isBusy()) {
            QEventLoop loop;
            QObject::connect(store.get(), &CheckpointStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    // The clip count is worked out here and handed to the store. For cut() it is 3 primary items
    // plus 2 connected clips, 5 in all, so the gap counts as well.
    void record(const Timeline& t, const QString& name = {}, bool manual = true)
    {
        store->record(t, t.primaryStoryline.size() + t.connectedClips.size(), name, QString(), manual);
        settle();
    }
    // The primary items leave no hole: "a" covers frames 0 to 30, the gap 30 to 40 and "b" 40 to
    // 70. Both connected clips hang on "a", so a round trip has to keep gaps and connections as
    // well as plain clips.
    static Timeline cut()
    {
        return test::timeline(QStringLiteral("T1"),
                              {test::clip(QStringLiteral("a"), 0, 30),
                               test::clip(QStringLiteral("g"), 30, 10, NLEClipType::gap),
                               test::clip(QStringLiteral("b"), 40, 30)},
                              {test::connected(QStringLiteral("k1"), 0, 5, QStringLiteral("a")),
                               test::connected(QStringLiteral("k2"), 5, 5, QStringLiteral("a"))});
    }

    QString package;
    // Declared before the store that holds its address. Members are destroyed in reverse order, so
    // the registry outlives the store.
    JobRegistry jobs{1};
    std::unique_ptr<CheckpointStore> store;
};

TEST_F(Checkpoint, RecordsNewestFirstWithStoredSizeAndSurvivesReopen)
{
    record(cut());
    EXPECT_EQ(store->status(), "Checkpoint recorded: Manual checkpoint");
    // A name of two spaces is kept as given. The default replaces just an empty name, and the
    // manual flag picks which default: "Manual checkpoint" when true, "Before Export" when false.
    record(cut(), QStringLiteral("  "));
    record(cut(), QString(), false);
    const QList<ProjectCheckpoint> list = store->checkpoints();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].name, "Before Export");
    EXPECT_FALSE(list[0].isManual);
    EXPECT_EQ(list[1].name, "  ");
    EXPECT_EQ(list[2].name, "Manual checkpoint");
    EXPECT_EQ(list[2].clipCount, 5);
    // The size shown to the user has to be that of the archive file on disk, not an estimate from
    // the timeline in memory.
    for (const ProjectCheckpoint& cp : list)
        EXPECT_EQ(cp.sizeBytes, QFileInfo(TimelineHistoryArchive::pathFor(package, cp.id)).size());

    // The reopened store must build an equal list from the package. Its status starts empty
    // because the last message belongs to the session and is not stored.
    store = std::make_unique<CheckpointStore>(package, &jobs);
    EXPECT_EQ(store->checkpoints(), list);
    EXPECT_TRUE(store->status().isEmpty());
    store->remove(list[1].id);
    EXPECT_EQ(store->status(), "Checkpoint deleted");
    EXPECT_FALSE(QFileInfo::exists(TimelineHistoryArchive::pathFor(package, list[1].id)));
    // Removing an unknown id is not an error. The status still reads as the earlier deletion left
    // it, and the count of 2 below shows that no other entry went with it.
    store->remove(QStringLiteral("no-such-id"));
    EXPECT_EQ(store->status(), "Checkpoint deleted");
    EXPECT_EQ(CheckpointStore(package, &jobs).checkpoints().size(), 2);
}

TEST_F(Checkpoint, SizeLabelsInDecimalUnits)
{
    // Sizes under 1,000,000,000 bytes are shown in whole megabytes of 1,000,000 bytes, rounded:
    // 499,999 gives 0 and 500,001 gives 1. The unit is chosen from the bytes before rounding,
    // which is why 999,999,999 reads "1000 MB" and not "1.0 GB". Gigabytes have one decimal.
    const std::pair<qint64, const char*> cases[] = {{512, "0 MB"},
                                                    {2560, "0 MB"},
                                                    {499'999, "0 MB"},
                                                    {500'001, "1 MB"},
                                                    {999'999'999, "1000 MB"},
                                                    {1'000'000'000, "1.0 GB"},
                                                    {1'500'000'000, "1.5 GB"}};
    for (const auto& [bytes, label] : cases)
        EXPECT_EQ(CheckpointStore::sizeLabel(bytes), label) << bytes;
}

TEST_F(Checkpoint, RestoreIsOneUndoStepAndReproducesTheTimeline)
{
    const Timeline original = cut();
    EditorStore editor(test::project({original}));
    record(original, QStringLiteral("Rough cut"));
    // The edit leaves a single clip "z" under the same timeline id, so a restore that did nothing
    // would be noticed.
    editor.replaceTimeline(test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("z"), 0, 90)}));
    // Counted after the replacement, so the difference measured later comes from the restore
    // alone.
    const qsizetype steps = editor.undoStack().size();
    // The store loads the archived timeline and hands it to the callback, which applies it to the
    // editor. The lambda holds the editor by reference, so settle() has to finish the job while
    // the editor is still in scope.
    store->restore(store->checkpoints()[0].id, [&](const Timeline& t) { CheckpointStore::restoreInto(editor, t); });
    settle();
    EXPECT_EQ(*editor.currentTimeline(), original);
    ASSERT_EQ(editor.undoStack().size(), steps + 1);
    EXPECT_EQ(editor.undoStack().last()->name(), "Restore Checkpoint");
    EXPECT_EQ(store->status(), "Restored checkpoint 'Rough cut'.");
    // Undo leads back to the state just before the restore, clip "z", rather than to the recorded
    // timeline.
    editor.undo();
    EXPECT_EQ(editor.currentTimeline()->primaryStoryline[0].id, "z");
}

TEST_F(Checkpoint, ForkMakesANewCatalogProjectWithTheStoredTimelineAndTheSameMedia)
{
    Timeline original = cut();
    Project source = test::project({original, test::timeline(QStringLiteral("T2"), {})});
    source.name = QStringLiteral("Launch");
    MediaAsset asset;
    asset.id = QStringLiteral("M1");
    // No file is created at this path. The fork carries the asset entry over and does not need the
    // media to be present.
    asset.filePath = root() + QStringLiteral("/media/a.mov");
    asset.name = QStringLiteral("a.mov");
    source.mediaAssets = {asset};
    record(original, QStringLiteral("Picture lock"));
    // The source moves on after the recording. A fork that took the current T1 instead of the
    // archived one would hold the clip "later" and fail the comparison with the original.
    source.timelines[0] = test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("later"), 0, 10)});

    QString madeName;
    // The callback creates the project and returns the result, from which the store words its
    // status. The name is copied out on success, so a failure leaves it empty and the assertion
    // below prints the store's reason.
    store->forkFrom(store->checkpoints()[0].id, [&](const Timeline& t, const ProjectCheckpoint& cp) {
        auto made = CheckpointFork::fork(source, t, cp.name);
        if (made)
            madeName = *made;
        return made;
    });
    settle();
    ASSERT_EQ(madeName, "Launch – Picture lock") << store->status().toStdString();
    EXPECT_EQ(store->status(), "Forked checkpoint 'Picture lock' into the new project “Launch – Picture lock”.");
    auto listed = ProjectCatalogStore::listProjects();
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->size(), 1);
    // The fork is read back from its package, so the checks cover what was written. T1 comes from
    // the checkpoint, T2 and the media list from the source, and the project id is new.
    auto fork = ProjectPackageStore::readProject(listed->at(0).filePath);
    ASSERT_TRUE(fork) << fork.error().message().toStdString();
    EXPECT_NE(fork->id, source.id);
    EXPECT_EQ(fork->name, madeName);
    ASSERT_EQ(fork->timelines.size(), 2);
    EXPECT_EQ(fork->timelines[0], original);
    EXPECT_EQ(fork->timelines[1], source.timelines[1]);
    EXPECT_EQ(fork->mediaAssets, source.mediaAssets);
}

TEST_F(Checkpoint, BadTimelinesFilesAndMissingPackagesAreRefusedWithAMessage)
{
    Timeline bad = cut();
    // JSON has no notation for NaN, so such a timeline could not be written and read back
    // unchanged. It is refused as a whole and no entry is listed.
    bad.bpm = std::numeric_limits<double>::quiet_NaN();
    record(bad);
    EXPECT_TRUE(store->checkpoints().isEmpty());
    EXPECT_EQ(store->status(), "Checkpoint not recorded: the timeline holds a value that is not a finite number.");

    record(cut(), QStringLiteral("ok"));
    const QString id = store->checkpoints()[0].id;
    QFile stored(TimelineHistoryArchive::pathFor(package, id));
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    // A gzip stream ends in an 8-byte trailer with checksum and length. Cutting 5 bytes leaves the
    // trailer incomplete, so the damage can be detected even where the timeline data is whole.
    stored.resize(stored.size() - 5);
    stored.close();
    bool applied = false;
    store->restore(id, [&](const Timeline&) { applied = true; });
    settle();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(store->status().startsWith(u"Could not restore checkpoint 'ok': Could not read “" + id))
        << store->status().toStdString();

    QFile list(package + QStringLiteral("/metadata/checkpoints.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // This is valid JSON with a number where the name should be text, so it fails on its content
    // and not on its syntax. The store still opens, with an empty list and one reported problem.
    list.write(R"([{"id": "x", "name": 3}])");
    list.close();
    store = std::make_unique<CheckpointStore>(package, &jobs);
    EXPECT_TRUE(store->checkpoints().isEmpty());
    ASSERT_EQ(store->problems().size(), 1);
    EXPECT_TRUE(store->problems()[0].startsWith(u"Could not read “checkpoints.json”: "));

    // A default-constructed timeline counts as no open timeline. The refusal is immediate, so the
    // status is read without settle().
    store->record(Timeline{}, 0, QString(), QString(), true);
    EXPECT_EQ(store->status(), "Open a timeline first: there is nothing to record.");

    // A damaged document of another store is left for that store to report.
    QFile snapshots(package + QStringLiteral("/metadata/snapshots.json"));
    ASSERT_TRUE(snapshots.open(QIODevice::WriteOnly | QIODevice::Truncate));
    snapshots.write("{ truncated");
    snapshots.close();
    // The checkpoint store is opened first on purpose. Had it moved or replaced the damaged
    // snapshots file, the snapshot store opened next would have no problem to report.
    store = std::make_unique<CheckpointStore>(package, &jobs);
    const ProjectSnapshotStore snapshotStore(package, &jobs);
    ASSERT_EQ(snapshotStore.problems().size(), 1);
    EXPECT_TRUE(snapshotStore.problems()[0].startsWith(u"Could not read “snapshots.json”: "));

    // An empty package path stands for a project that was never saved. Recording is then refused
    // with advice, and nothing is listed.
    CheckpointStore unsaved(QString(), &jobs);
    unsaved.record(cut(), 5, QString(), QString(), true);
    EXPECT_TRUE(unsaved.checkpoints().isEmpty());
    EXPECT_EQ(unsaved.status(), "Save the project first: checkpoints are kept in its package.");
}

} // namespace
} // namespace oryn
