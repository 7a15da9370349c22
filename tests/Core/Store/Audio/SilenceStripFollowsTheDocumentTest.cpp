// A strip that lists the result of a scan names frames of the cut it scanned; once
// the document holds another cut (an edit, undo, redo) it says so instead of
// listing silences that are not there.

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/Audio/SilenceReviewModel.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace oryn::test {
namespace {

class SmallFactsTrue : public StoreTest { };

TEST_F(SmallFactsTrue, SilenceStripFollowsTheDocument)
{
    auto store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 600)})}));
    const Timeline longer = *store->currentTimeline();
    Timeline shorter = longer;
    shorter.primaryStoryline[0].durationFrames = 180; // 6 s at 30 fps
    const SilenceDetectionResult late{QStringLiteral("s1"), QStringLiteral("A"), 421, 30, true, 30};

    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    const Step steps[] = {
        {"a further edit",
         [&] {
             store->execute(
                 std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Trim"), longer, shorter, false));
         }},
        {"an undo", [&] { store->undo(); }},
        {"a redo", [&] { store->redo(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EditorOverlayStore& overlay = EditorOverlayStore::of(*store);
        SilenceReviewModel review(*store, -40);
        overlay.setSilenceResults({late});
        ASSERT_EQ(review.results().size(), 1);
        EXPECT_EQ(review.results().first().timecodeLabel(), QStringLiteral("0:00:14:01"));
        QSignalSpy outdated(&overlay, &EditorOverlayStore::silenceResultsOutdated);
        step.edit();
        EXPECT_TRUE(review.results().isEmpty());
        EXPECT_EQ(outdated.count(), 1);
        EXPECT_FALSE(review.message().isEmpty());
        EXPECT_FALSE(review.cleanUp()) << "nothing outdated is removed";
    }
    // A change that leaves the cut as it was keeps the list.
    EditorOverlayStore& overlay = EditorOverlayStore::of(*store);
    overlay.setSilenceResults({late});
    store->setSelectedClipIDs({QStringLiteral("A")});
    EXPECT_EQ(overlay.silenceResults().size(), 1);
}

} // namespace
} // namespace oryn::test
