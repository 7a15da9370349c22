// The figures shown about the timeline follow the document through an edit that
// shortens it, its undo and its redo.

#include "Core/Engine/Audio/SilenceScan.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/Notes/ProjectInfoStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class DurationsFollowEdits : public StoreTest { };

TEST_F(DurationsFollowEdits, RemovingSilencesShortensEveryFigureAndUndoBringsThemBack)
{
    // 18 s at 30 fps; two silences of 58 and 1 frames leave 481 frames (16.03 s).
    Timeline t =
        timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 300), clip(QStringLiteral("b"), 300, 240)});
    t.durationFrames = 540;
    auto store = makeStore(project({t}));
    SilenceDetectionResult first{QStringLiteral("s1"), QStringLiteral("a"), 100, 58, true, 30};
    SilenceDetectionResult second{QStringLiteral("s2"), QStringLiteral("b"), 400, 1, true, 30};
    EditorOverlayStore::of(*store).setSilenceResults({first, second});

    ProjectInfoStore info{QString()};
    info.refreshTimelineFigures(*store);
    EXPECT_DOUBLE_EQ(info.stats().totalDurationSeconds, 18.0);
    QSignalSpy changed(&info, &ProjectInfoStore::changed);
    QObject::connect(store.get(), &EditorStore::mutationCountChanged, &info,
                     [&] { info.refreshTimelineFigures(*store); });

    SilenceReviewModel review(*store, -40);
    ASSERT_TRUE(review.cleanUp());
    struct Step {
        const char* what;
        std::function<void()> run;
        qint64 frames;
    };
    const Step steps[] = {
        {"removed", [] {}, 481},
        {"undone", [&] { store->undo(); }, 540},
        {"redone", [&] { store->redo(); }, 481},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.run();
        const Timeline now = *store->currentTimeline();
        EXPECT_EQ(now.durationFrames, s.frames) << "the stored length";
        EXPECT_EQ(TimelineEngine::timelineDurationFrames(now), s.frames) << "the length every reader computes";
        EXPECT_EQ(TimelineEngine::contentEndFrame(now), s.frames);
        EXPECT_DOUBLE_EQ(info.stats().totalDurationSeconds, double(s.frames) / 30) << "Project Info";
        EXPECT_EQ(info.stats().clipCount, now.primaryStoryline.size() + now.connectedClips.size());
    }
    EXPECT_EQ(changed.count(), 3) << "one notice per step, each with new figures";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Clean Up Dialogue"));
}

TEST_F(DurationsFollowEdits, AnEditThatChangesNoFigureSaysNothingNew)
{
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 300)});
    auto store = makeStore(project({t}));
    ProjectInfoStore info{QString()};
    info.refreshTimelineFigures(*store);
    QSignalSpy changed(&info, &ProjectInfoStore::changed);
    info.refreshTimelineFigures(*store);
    EXPECT_EQ(changed.count(), 0);
}

} // namespace
} // namespace oryn::test
