// The replay journal writes a timeline whole once and then only each step's
// changes; whatever happens to the file between steps (a line cut off by a kill,
// the file removed, a rewrite to whole states), reading it back gives the state
// of the last step that reached it, never a state built on the wrong base.

#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QHash>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using namespace test;

const QString kProject = QStringLiteral("PROJECT-J");

class CrashSafeReplayJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
    }
    void TearDown() override
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot({});
    }

    static Timeline longTimeline(const QString& id, int clips)
    {
        QList<Clip> primary;
        qint64 start = 0;
        for (int i = 0; i < clips; ++i) {
            primary.append(clip(QStringLiteral("%1-%2").arg(id).arg(i), start, 30));
            start += 30;
        }
        return timeline(id, primary);
    }

    /// A ripple trim of clip `index` by `frames`.
    static Timeline trimmed(Timeline t, qsizetype index, qint64 frames)
    {
        t.primaryStoryline[index].durationFrames -= frames;
        for (qsizetype i = index + 1; i < t.primaryStoryline.size(); ++i)
            t.primaryStoryline[i].timelineStartFrame -= frames;
        return t;
    }

    void step(const QString& key, const Timeline& t)
    {
        CrashSafeUndoLog::appendStep(kProject, key, t);
        CrashSafeUndoLog::flush();
    }

    static QString path() { return *CrashSafeUndoLog::replayFilePath(kProject); }

    static QList<QByteArray> lines()
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> result = file.readAll().split('\n');
        result.removeAll(QByteArray());
        return result;
    }

    static Timeline replayed(const QString& key)
    {
        const auto replay = CrashSafeUndoLog::unsavedSteps(kProject);
        if (!replay)
            return {};
        for (const auto& [k, t] : replay->timelines)
            if (k == key)
                return t;
        return {};
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

TEST_F(CrashSafeReplayJournal, LaterStepsAreWrittenAsTheirChangesAndReadBackWhole)
{
    Timeline a = longTimeline(QStringLiteral("A"), 2000);
    Timeline b = longTimeline(QStringLiteral("B"), 10);
    step(QStringLiteral("A"), a);
    const qsizetype wholeLine = lines().first().size();
    step(QStringLiteral("B"), b);
    for (int i = 1; i <= 5; ++i) {
        a = trimmed(a, 100 * i, 2);
        step(QStringLiteral("A"), a);
        // A ripple over nearly 2,000 clips costs a line of its own, not the timeline.
        EXPECT_LT(lines().last().size(), wholeLine / 20) << i;
    }
    const auto replay = CrashSafeUndoLog::unsavedSteps(kProject);
    ASSERT_TRUE(replay);
    ASSERT_EQ(replay->timelines.size(), 2);
    // The timeline changed last comes last.
    EXPECT_EQ(replay->timelines.last().first, QStringLiteral("A"));
    EXPECT_EQ(replay->timelines.last().second, a);
    EXPECT_EQ(replay->timelines.first().second, b);
}

// The journal keeps the state it last wrote of each timeline, to write the next
// step against; the state that one replaced is let go of, at the latest when the
// queue is flushed, and its clips with it.
TEST_F(CrashSafeReplayJournal, AStateWrittenOverHoldsNoClipsOnceTheQueueIsFlushed)
{
    CrashSafeUndoLog::flush();
    const std::size_t empty = ClipList::liveNodeBytes();
    const std::size_t oneState = [&] {
        const Timeline t = longTimeline(QStringLiteral("X"), 2000);
        return ClipList::liveNodeBytes() - empty;
    }();
    ASSERT_GT(oneState, 0u);
    step(QStringLiteral("A"), longTimeline(QStringLiteral("first"), 2000));
    step(QStringLiteral("A"), longTimeline(QStringLiteral("second"), 2000));
    // Only the second state's clips are held, in the journal's own copy.
    EXPECT_EQ(ClipList::liveNodeBytes() - empty, oneState);
    EXPECT_EQ(replayed(QStringLiteral("A")), longTimeline(QStringLiteral("second"), 2000));
}

TEST_F(CrashSafeReplayJournal, ALineCutOffByAKillCostsThatStepAndTheNextStepsStillReadBack)
{
    Timeline a = longTimeline(QStringLiteral("A"), 50);
    step(QStringLiteral("A"), a);
    const Timeline kept = trimmed(a, 3, 1);
    step(QStringLiteral("A"), kept);
    step(QStringLiteral("A"), trimmed(kept, 7, 2));
    // Kill in the middle of the last line.
    QFile file(path());
    ASSERT_TRUE(file.resize(file.size() - lines().last().size() / 2));
    EXPECT_EQ(replayed(QStringLiteral("A")), kept);

    // The next step builds on what a reader finds, not on the lost line.
    const Timeline after = trimmed(kept, 20, 4);
    step(QStringLiteral("A"), after);
    EXPECT_EQ(replayed(QStringLiteral("A")), after);
}

TEST_F(CrashSafeReplayJournal, AJournalRemovedBehindTheLogStartsAgainWithAWholeState)
{
    Timeline a = longTimeline(QStringLiteral("A"), 50);
    step(QStringLiteral("A"), a);
    step(QStringLiteral("A"), trimmed(a, 3, 1));
    ASSERT_TRUE(QFile::remove(path()));
    const Timeline after = trimmed(trimmed(a, 3, 1), 9, 2);
    step(QStringLiteral("A"), after);
    EXPECT_EQ(replayed(QStringLiteral("A")), after);
}

TEST_F(CrashSafeReplayJournal, AChangeLineAfterAnUnreadableLineIsNotBuiltOnTheOlderState)
{
    const Timeline a = longTimeline(QStringLiteral("A"), 20);
    step(QStringLiteral("A"), a);
    const Timeline one = trimmed(a, 2, 1);
    step(QStringLiteral("A"), one);
    step(QStringLiteral("A"), trimmed(one, 5, 1));
    // Damage the middle line (the first change) without cutting it: the last line
    // was made against it and must not be read onto the whole state.
    auto all = lines();
    ASSERT_EQ(all.size(), 3);
    all[1].replace("\"delta\"", "\"delte\"");
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(all.join('\n') + '\n');
    file.close();
    EXPECT_EQ(replayed(QStringLiteral("A")), a);
}

TEST_F(CrashSafeReplayJournal, AJournalRewrittenToWholeStatesReadsBackTheSame)
{
    // Small timelines: their change lines soon outweigh the whole states.
    Timeline a = longTimeline(QStringLiteral("A"), 4);
    Timeline b = longTimeline(QStringLiteral("B"), 4);
    step(QStringLiteral("B"), b);
    for (int i = 0; i < 3 * CrashSafeUndoLog::kReplayCompactLines; ++i) {
        a.primaryStoryline[i % 4].name = QStringLiteral("take %1").arg(i);
        step(QStringLiteral("A"), a);
    }
    EXPECT_LE(lines().size(), CrashSafeUndoLog::kReplayCompactLines + 1);
    const auto replay = CrashSafeUndoLog::unsavedSteps(kProject);
    ASSERT_TRUE(replay);
    ASSERT_EQ(replay->timelines.size(), 2);
    EXPECT_EQ(replay->timelines.first().second, b);
    EXPECT_EQ(replay->timelines.last().second, a);
    // Steps after the rewrite build on it.
    a = trimmed(a, 1, 3);
    step(QStringLiteral("A"), a);
    EXPECT_EQ(replayed(QStringLiteral("A")), a);
}

// Another program changes the journal behind the log (a sync tool or a restore
// of the application folder puts a damaged copy in place, of the same length and
// modification time or not): the next step is written against what a reader of
// the file now arrives at, whole where the reader skips the key's change lines,
// so it reads back.
TEST_F(CrashSafeReplayJournal, AJournalChangedBehindTheLogWithItsSizeAndTimeKeptTakesTheNextStep)
{
    enum class Change { inPlace, movedIntoPlace, anotherLength };
    for (const Change change : {Change::inPlace, Change::movedIntoPlace, Change::anotherLength}) {
        SCOPED_TRACE(change == Change::inPlace              ? "rewritten in place"
                         : change == Change::movedIntoPlace ? "another file moved into its place"
                                                            : "rewritten to another length");
        const bool movedIntoPlace = change == Change::movedIntoPlace;
        CrashSafeUndoLog::markSaved(kProject);
        CrashSafeUndoLog::flush();
        const Timeline a = longTimeline(QStringLiteral("A"), 20);
        step(QStringLiteral("A"), a);
        const Timeline one = trimmed(a, 2, 1);
        step(QStringLiteral("A"), one);
        const Timeline two = trimmed(one, 5, 1);
        step(QStringLiteral("A"), two);
        auto all = lines();
        ASSERT_EQ(all.size(), 3);
        // The first change line damaged, to the same length: a reader arrives at `a`.
        all[1].replace("\"delta\"", change == Change::anotherLength ? "\"deltas\"" : "\"delte\"");
        const QByteArray changed = all.join('\n') + '\n';
        struct stat before { };
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &before), 0);
        ASSERT_EQ(qint64(changed.size()) == qint64(before.st_size), change != Change::anotherLength);
        const QString written = movedIntoPlace ? path() + QStringLiteral(".restored") : path();
        {
            QFile file(written);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(changed), changed.size());
        }
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
        if (movedIntoPlace) {
            ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(path()).constData()), 0);
        }
        ASSERT_EQ(replayed(QStringLiteral("A")), a);

        const Timeline three = trimmed(two, 9, 2);
        step(QStringLiteral("A"), three);
        EXPECT_EQ(replayed(QStringLiteral("A")), three) << "the step was written against a state the file lacks";
    }
}

// A step made right after a save, while a job of the journal queued before the
// save still waits (the log's queue held here by a job that waits for the test):
// the step is in the journal once the queue has run, not written ahead of the
// save's removal of the file and removed with it.
TEST_F(CrashSafeReplayJournal, AStepMadeRightAfterASaveWhileTheQueueIsBehindIsKept)
{
    const Timeline a = longTimeline(QStringLiteral("A"), 30);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    JobRegistry::serial(QStringLiteral("oryn.undo.log")).start([released](JobContext&) {
        released.wait_for(std::chrono::milliseconds(test::kHangBoundMs));
    });
    CrashSafeUndoLog::appendStep(kProject, QStringLiteral("A"), a); // saved below
    CrashSafeUndoLog::markSaved(kProject);
    const Timeline after = trimmed(a, 4, 3);
    CrashSafeUndoLog::appendStep(kProject, QStringLiteral("A"), after);
    release.set_value();
    CrashSafeUndoLog::flush();
    EXPECT_EQ(replayed(QStringLiteral("A")), after) << "the step after the save was lost";
}

// Journals of several projects written from several threads at once, each
// project's session closing its journal and opening it again, or saving, part
// way: each journal replays to its own project's last steps since its last save,
// never another's, and once every journal is closed no state of theirs is alive.
TEST_F(CrashSafeReplayJournal, JournalsOfSeveralProjectsOnSeveralThreadsEachReplayTheirOwnSteps)
{
    CrashSafeUndoLog::flush();
    const std::size_t before = ClipList::liveNodeBytes();
    constexpr int kProjects = 4;
    constexpr int kSteps = 60;
    const auto projectOf = [](int p) { return QStringLiteral("PROJECT-T%1").arg(p); };
    std::vector<QHash<QString, Timeline>> expected(kProjects);
    {
        std::vector<std::thread> threads;
        for (int p = 0; p < kProjects; ++p) {
            threads.emplace_back([&, p] {
                const QString project = projectOf(p);
                Timeline a = longTimeline(QStringLiteral("A%1").arg(p), 40 + p);
                Timeline b = longTimeline(QStringLiteral("B%1").arg(p), 10 + p);
                QHash<QString, Timeline> since;
                for (int i = 0; i < kSteps; ++i) {
                    Timeline& t = i % 3 == 2 ? b : a;
                    t = trimmed(t, i % (t.primaryStoryline.size() - 1), 1);
                    const QString key = &t == &a ? QStringLiteral("A") : QStringLiteral("B");
                    CrashSafeUndoLog::appendStep(project, key, t);
                    since.insert(key, t);
                    if (i == kSteps / 3) {
                        CrashSafeUndoLog::markSaved(project);
                        since.clear();
                    } else if (i == kSteps / 2 || i == kSteps / 2 + p) {
                        CrashSafeUndoLog::closeJournal(project); // the session closed, a new one opened
                    }
                }
                expected[std::size_t(p)] = std::move(since);
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    CrashSafeUndoLog::flush();
    for (int p = 0; p < kProjects; ++p) {
        SCOPED_TRACE(projectOf(p).toStdString());
        const auto replay = CrashSafeUndoLog::unsavedSteps(projectOf(p));
        ASSERT_TRUE(replay) << "the steps after the save were lost";
        QHash<QString, Timeline> read;
        for (const auto& [key, t] : replay->timelines)
            read.insert(key, t);
        EXPECT_EQ(read.keys().size(), expected[std::size_t(p)].size());
        for (auto it = expected[std::size_t(p)].cbegin(); it != expected[std::size_t(p)].cend(); ++it)
            EXPECT_EQ(read.value(it.key()), it.value()) << it.key().toStdString();
    }
    for (std::size_t p = 0; p < expected.size(); ++p)
        expected[p].clear();
    for (int p = 0; p < kProjects; ++p)
        CrashSafeUndoLog::closeJournal(projectOf(p));
    CrashSafeUndoLog::flush();
    // A step queued after a close reads the file again: its written-over states go too.
    EXPECT_EQ(ClipList::liveNodeBytes(), before) << "a closed journal keeps states alive";
}

} // namespace
} // namespace oryn
