// The replay journal of a long timeline edited by hand: after every ripple,
// delete, blade and move (and an undo and a redo among them), reading the
// journal back gives exactly the timeline the store holds, while the journal
// keeps writing each step as its changes.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"

#include <QFile>

#include <functional>

namespace oryn {
namespace {

using namespace test;

constexpr int kClips = 3000;
constexpr int kEdits = 12;

/// A storyline of `kClips` clips with a connected clip on every fourth, on lanes
/// above and below, each tied at a frame inside its parent.
Timeline longTimeline()
{
    QList<Clip> primary;
    QList<Clip> children;
    qint64 start = 0;
    for (int i = 0; i < kClips; ++i) {
        const qint64 duration = 40 + i % 13;
        primary.append(clip(QStringLiteral("c%1").arg(i), start, duration));
        if (i % 4 == 0) {
            Clip child = connected(QStringLiteral("k%1").arg(i), start + 3, 12, QStringLiteral("c%1").arg(i),
                                   i % 8 == 0 ? 1 : -1);
            child.connectionFrame = start + 3;
            children.append(child);
        }
        start += duration;
    }
    return timeline(QStringLiteral("T"), primary, children);
}

struct EditCase {
    const char* name;
    TimelineEditMode mode;
    /// The command for the `n`th edit of `t` on storyline clip `target`.
    std::function<EditorStore::CommandPtr(const Timeline& t, const Clip& target, int n)> command;
};

const EditCase kEditCases[] = {
    {"ripple trim", TimelineEditMode::constrained,
     [](const Timeline& t, const Clip& target, int n) {
         return std::make_shared<const TrimClipCommand>(t, target.id, TimelineTrimEdge::end,
                                                        frames::endOf(target) - 1 - n % 3, true);
     }},
    {"constrained delete", TimelineEditMode::constrained,
     [](const Timeline& t, const Clip& target, int) {
         return std::make_shared<const DeleteClipCommand>(t, QSet<QString>{target.id},
                                                          TimelineEditMode::constrained);
     }},
    {"blade", TimelineEditMode::position,
     [](const Timeline& t, const Clip& target, int) {
         return std::make_shared<const BladeClipCommand>(t, QSet<QString>{target.id}, target.timelineStartFrame + 10);
     }},
    {"constrained move", TimelineEditMode::constrained,
     [](const Timeline& t, const Clip& target, int n) {
         return std::make_shared<const MoveClipCommand>(t, target.id, target.timelineStartFrame + 100 + n, 0,
                                                        TimelineEditMode::constrained);
     }},
};

class CrashSafeReplayOfEdits : public StoreTest {
protected:
    static const QString& projectId()
    {
        static const QString id = QStringLiteral("PROJECT-1");
        return id;
    }

    /// The timeline the journal replays to; none when it holds no step.
    static std::optional<Timeline> replayed()
    {
        CrashSafeUndoLog::flush();
        const auto replay = CrashSafeUndoLog::unsavedSteps(projectId());
        if (!replay || replay->timelines.size() != 1)
            return std::nullopt;
        return replay->timelines.first().second;
    }

    static QList<QByteArray> journalLines()
    {
        CrashSafeUndoLog::flush();
        QFile file(*CrashSafeUndoLog::replayFilePath(projectId()));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
};

TEST_F(CrashSafeReplayOfEdits, EveryStepOfALongTimelineReplaysToTheStoresTimeline)
{
    for (const EditCase& edit : kEditCases) {
        SCOPED_TRACE(edit.name);
        CrashSafeUndoLog::markSaved(projectId());
        auto store = makeStore(project({longTimeline()}));
        store->viewState().setEditMode(edit.mode);
        int steps = 0;
        const auto expectReplayed = [&](const char* after) {
            const auto read = replayed();
            ASSERT_TRUE(read) << after;
            // Compared field by field first: a failure names the clip, not two whole timelines.
            const Timeline current = *store->currentTimeline();
            ASSERT_EQ(read->primaryStoryline.size(), current.primaryStoryline.size()) << after;
            ASSERT_EQ(read->connectedClips.size(), current.connectedClips.size()) << after;
            for (qsizetype i = 0; i < current.primaryStoryline.size(); ++i)
                ASSERT_EQ(read->primaryStoryline.at(i), current.primaryStoryline.at(i)) << after << " clip " << i;
            for (qsizetype i = 0; i < current.connectedClips.size(); ++i)
                ASSERT_EQ(read->connectedClips.at(i), current.connectedClips.at(i)) << after << " child " << i;
            EXPECT_EQ(*read, current) << after;
        };
        for (int n = 0; n < kEdits; ++n) {
            const Timeline t = *store->currentTimeline();
            // Spread over the storyline, near both ends too.
            const qsizetype index = (qsizetype(n) * 1031 + 1) % (t.primaryStoryline.size() - 1);
            const qsizetype undoDepth = store->undoStack().size();
            store->execute(edit.command(t, t.primaryStoryline.at(index), n));
            ASSERT_EQ(store->undoStack().size(), undoDepth + 1) << "edit " << n;
            ++steps;
            expectReplayed("an edit");
            if (n == kEdits / 2) {
                store->undo();
                ++steps;
                expectReplayed("undo");
                store->redo();
                ++steps;
                expectReplayed("redo");
            }
        }
        ASSERT_NE(*store->currentTimeline(), longTimeline());
        // The first step writes the timeline whole, every later one its changes.
        const auto lines = journalLines();
        ASSERT_EQ(lines.size(), steps);
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_TRUE(lines.at(i).contains("\"delta\"")) << "line " << i;
    }
}

} // namespace
} // namespace oryn
