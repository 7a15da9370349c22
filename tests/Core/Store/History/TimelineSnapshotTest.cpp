/*
 * Covers project snapshots: how they are named and counted, which one goes when the list is full,
 * and how bad input or damaged files are reported. The fixture keeps a store on a temporary
 * package and waits for each capture or restore to finish before a test looks at the result.
 * Replacing the store with a new one on the same package shows what was really written to disk.
 * Tests also damage the package's files directly to reach the error paths.
 */
#include "Core/Store/History/ProjectSnapshotStore.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// The member order matters: package is built from dir, and store from package and jobs.
// Destruction runs in reverse, so the store goes before the registry it points to and the folder
// goes last.
struct SnapshotFixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString package = dir->path() + QStringLiteral("/Film.orynproj");
    JobRegistry jobs{1};
    std::unique_ptr<ProjectSnapshotStore> store = std::make_unique<ProjectSnapshotStore>(package, &jobs);

    void settle()
    {
        // A changed signal does not prove that the work is done, so both flags are checked again
        // after each one. If nothing is running, this returns at once.
        while (store->isCapturing() || store->isRestoring()) {
            QEventLoop loop;
            QObject::connect(store.get(), &ProjectSnapshotStore::changed, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    void capture(const Timeline& t, const QString& name = {}, bool autoSave = false)
    {
        store->createSnapshot(t, name, QString(), autoSave);
        settle();
    }
    std::optional<Timeline> restored(const QString& id)
    {
        std::optional<Timeline> out;
        // The callback writes to a local by reference and may run only during settle(), so the
        // wait must come before the return.
        store->restore(id, [&](const Timeline& t) { out = t; });
        settle();
        return out;
    }
};

// Three video clips, two gaps and four connected clips. A snapshot of it must report 3 clips, so
// neither gaps nor connected clips count here, unlike in project versions.
Timeline withGaps()
{
    Timeline t = test::timeline(
        QStringLiteral("T"),
        {test::clip(QStringLiteral("a"), 0, 30), test::clip(QStringLiteral("g1"), 30, 10, NLEClipType::gap),
         test::clip(QStringLiteral("b"), 40, 30), test::clip(QStringLiteral("g2"), 70, 10, NLEClipType::gap),
         test::clip(QStringLiteral("c"), 80, 30)},
        {test::connected(QStringLiteral("k1"), 0, 5, QStringLiteral("a")),
         test::connected(QStringLiteral("k2"), 5, 5, QStringLiteral("a")),
         test::connected(QStringLiteral("k3"), 10, 5, QStringLiteral("a")),
         test::connected(QStringLiteral("k4"), 15, 5, QStringLiteral("a"))});
    t.durationFrames = 50; // stored, shorter than the clips
    return t;
}

TEST(TimelineSnapshot, CapturesCountAndNameAndSurviveReopen)
{
    SnapshotFixture f;
    const Timeline t = withGaps();
    // The empty name becomes "Snapshot 1". The third capture becomes "Snapshot 3" because the
    // number follows the position in the list, not how many automatic names were used before.
    f.capture(t);
    f.capture(t, QStringLiteral("   "));
    f.store->createSnapshot(t, QString(), QStringLiteral("before the grade"), false);
    f.settle();
    const QList<ProjectSnapshot> list = f.store->snapshots();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[2].name, "Snapshot 1");
    EXPECT_EQ(list[1].name, "   ");
    EXPECT_EQ(list[0].name, "Snapshot 3");
    EXPECT_EQ(list[0].notes, "before the grade");
    EXPECT_EQ(list[0].clipCount, 3);
    EXPECT_EQ(list[0].durationFrames, 50);
    EXPECT_EQ(list[0].sizeBytes, QFileInfo(TimelineHistoryArchive::pathFor(f.package, list[0].id)).size());
    // Renaming to an empty string is kept as it is; the automatic name applies only when a
    // snapshot is created.
    f.store->rename(list[1].id, QString());

    f.store = std::make_unique<ProjectSnapshotStore>(f.package, &f.jobs);
    ASSERT_EQ(f.store->snapshots().size(), 3);
    EXPECT_EQ(f.store->snapshots()[1].name, QString());
    EXPECT_EQ(f.store->snapshots()[0], list[0]);
    EXPECT_EQ(f.restored(list[2].id), t);
}

TEST(TimelineSnapshot, AFullListDropsTheOldestAutoSaveElseTheOldest)
{
    SnapshotFixture f;
    const Timeline t = test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 30)});
    // Fills the list to its limit of 50, with m3 and m7 as the only auto-saves.
    for (int i = 0; i < 50; ++i)
        f.capture(t, QStringLiteral("m%1").arg(i), i == 3 || i == 7);
    ASSERT_EQ(f.store->snapshots().size(), 50);
    // With the newest first, capture i sits at index 49 - i, so m3 is at index 46. The id is noted
    // now because the next capture drops it.
    const QString oldestAuto = f.store->snapshots()[49 - 3].id;
    f.capture(t, QStringLiteral("new"));
    ASSERT_EQ(f.store->snapshots().size(), 50);
    EXPECT_EQ(f.store->snapshots()[0].name, "new");
    for (const ProjectSnapshot& s : f.store->snapshots())
        EXPECT_NE(s.id, oldestAuto);
    EXPECT_FALSE(QFileInfo::exists(TimelineHistoryArchive::pathFor(f.package, oldestAuto)));

    // With the other auto-save gone too, a new auto-save capture is itself the one dropped.
    f.capture(t, QStringLiteral("new2"));
    const QList<ProjectSnapshot> before = f.store->snapshots();
    // The previous capture pushed out m7, so this is the only auto-save among 51 snapshots and is
    // dropped straight away. The list must come out exactly as before.
    f.capture(t, QStringLiteral("Auto-save"), true);
    EXPECT_EQ(f.store->snapshots(), before);
    // No auto-save left: the oldest goes.
    f.capture(t, QStringLiteral("new3"));
    EXPECT_EQ(f.store->snapshots()[0].name, "new3");
    // The dropped snapshot was before[49], the oldest, so its neighbour at index 48 is now last.
    EXPECT_EQ(f.store->snapshots().last().id, before[48].id);
}

TEST(TimelineSnapshot, ANonFiniteTimelineIsNotCaptured)
{
    SnapshotFixture f;
    Timeline bad = test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 30)});
    bad.bpm = std::numeric_limits<double>::quiet_NaN();
    f.capture(bad);
    EXPECT_TRUE(f.store->snapshots().isEmpty());
    EXPECT_EQ(f.store->lastError(), ProjectSnapshotStore::encodeFailureText());
    // Only the tempo changes, so the second result shows both that NaN was the cause and that a
    // successful capture clears the old error.
    bad.bpm.reset();
    f.capture(bad);
    EXPECT_EQ(f.store->snapshots().size(), 1);
    EXPECT_FALSE(f.store->lastError());

    // An empty package path means there is nowhere to store snapshots. The refusal is immediate,
    // so no settling is needed before the checks.
    ProjectSnapshotStore unsaved(QString(), &f.jobs);
    unsaved.createSnapshot(bad, {}, {}, false);
    EXPECT_TRUE(unsaved.snapshots().isEmpty());
    EXPECT_EQ(unsaved.lastError(), "Save the project first: snapshots are kept in its package.");
}

TEST(TimelineSnapshot, DamagedStoredFilesAreRefusedWithTheReason)
{
    SnapshotFixture f;
    const Timeline t = test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 30)});
    f.capture(t);
    const QString id = f.store->snapshots()[0].id;
    QFile stored(TimelineHistoryArchive::pathFor(f.package, id));
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    // A gzip file ends with eight bytes of checksum and length. Cutting five damages only that
    // trailer, so the compressed data is complete and the error must come from the integrity
    // check.
    stored.resize(stored.size() - 5);
    stored.close();
    EXPECT_FALSE(f.restored(id));
    ASSERT_TRUE(f.store->lastError());
    EXPECT_TRUE(f.store->lastError()->startsWith(u"Could not read “" + id + u".timeline.json.gz”: "));

    QFile list(f.package + QStringLiteral("/metadata/snapshots.json"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The list parses as JSON, but its one record has a number as its name. It must end up in
    // problems() and not among the snapshots.
    list.write(R"([{"id": "x", "name": 3}])");
    list.close();
    f.store = std::make_unique<ProjectSnapshotStore>(f.package, &f.jobs);
    EXPECT_TRUE(f.store->snapshots().isEmpty());
    ASSERT_EQ(f.store->problems().size(), 1);
    EXPECT_TRUE(f.store->problems()[0].startsWith(u"Could not read “snapshots.json”: "));
}

TEST(TimelineSnapshot, RestoreIsOneUndoStep)
{
    SnapshotFixture f;
    const Timeline first = test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("a"), 0, 30)});
    EditorStore editor(test::project({first}));
    f.capture(first);
    // Leaves the editor on clip b, which gives the restore something to replace and the undo
    // something to return to.
    editor.replaceTimeline(test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("b"), 0, 90)}));
    f.store->restore(f.store->snapshots()[0].id, [&](const Timeline& t) { editor.replaceTimeline(t); });
    f.settle();
    EXPECT_EQ(*editor.currentTimeline(), first);
    // The replacement above is an undo step too, so the restore is looked up as the last one.
    // Undoing it must lead back to b, not to the first timeline.
    EXPECT_EQ(editor.undoStack().last()->name(), "Restore Snapshot");
    editor.undo();
    EXPECT_EQ(editor.currentTimeline()->primaryStoryline[0].id, "b");
}

} // namespace
} // namespace oryn
