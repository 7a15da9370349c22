#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Two clips with a 50-frame gap clip between them at 25 fps:
//   [ Quay 0..100 ][ gap 100..150 ][ Pier 150..200 ]
// "Quay" has `tail` frames of media after its out point, "Pier" `head` before its in.
class GapFillerCrossfade : public StoreTest {
protected:
    void build(qint64 tail, qint64 head, bool lengthKnown = true)
    {
        Clip a = clip(QStringLiteral("Quay"), 0, 100);
        a.assetId = QStringLiteral("quay");
        Clip gap = clip(QStringLiteral("gap"), 100, 50, NLEClipType::gap);
        Clip b = clip(QStringLiteral("Pier"), 150, 50);
        b.assetId = QStringLiteral("pier");
        b.sourceInFrame = head;
        b.sourceOutFrame = head + 50;
        Clip title = connected(QStringLiteral("title"), 140, 20, QStringLiteral("gap"));
        Timeline t = timeline(QStringLiteral("T"), {a, gap, b}, {title});
        t.frameRate = 25;
        Project p = project({t});
        MediaAsset quay;
        quay.id = QStringLiteral("quay");
        quay.frameRate = 25;
        quay.durationFrames = lengthKnown ? 100 + tail : 0;
        MediaAsset pier;
        pier.id = QStringLiteral("pier");
        pier.frameRate = 25;
        pier.durationFrames = head + 50;
        p.mediaAssets = {quay, pier};
        store = makeStore(p);
        gaps = std::make_unique<GapFillerStore>(*store, [this](const GapInfo& g, GapFillPanelMode mode) {
            return StorylineRepackHandlers::fillGapClip(PanelApplyContext{*store, {}, {}, {}}, g.clipID, mode, {});
        });
    }
    FramePlan plan() const
    {
        FramePlan::Options options;
        for (const MediaAsset& asset : store->project()->mediaAssets)
            options.assetFrames.insert(asset.id, *FramePlan::mediaFrames(asset, 25));
        return FramePlan::build(*store->currentTimeline(), options);
    }
    const Clip& storylineClip(const QString& id) const
    {
        current = *store->currentTimeline();
        for (const Clip& c : current.primaryStoryline)
            if (c.id == id)
                return c;
        ADD_FAILURE() << "no clip " << id.toStdString();
        return current.primaryStoryline.first();
    }
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<GapFillerStore> gaps;
    mutable Timeline current;
};

TEST_F(GapFillerCrossfade, NeighboursMeetWithADissolveDrawnAndUndoneInOneStep)
{
    struct Case {
        qint64 tail;
        qint64 head;
        qint64 cut; ///< where the two clips meet
        qint64 dissolve; ///< its length in frames
    };
    // Balanced: each side keeps as much media beyond the cut as it can. One-sided:
    // the clip before has nothing left, so the one after runs the whole gap.
    for (const Case& c : {Case{100, 40, 150, 13}, Case{0, 60, 100, 10}, Case{30, 30, 125, 10}}) {
        SCOPED_TRACE(testing::Message() << "tail " << c.tail << " head " << c.head);
        build(c.tail, c.head);
        EXPECT_TRUE(plan().layersAt(120).isEmpty()) << "the gap draws nothing before the fill";
        gaps->scan();
        gaps->setGapMode(gaps->gaps()[0].id, GapFillPanelMode::crossfade);
        gaps->resolveGap(gaps->gaps()[0].id);
        EXPECT_EQ(gaps->status(), QStringLiteral("Gap filled with Crossfade"));
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Fill Gap (Crossfade)"));

        const Timeline after = *store->currentTimeline();
        EXPECT_EQ(after.primaryStoryline.size(), 2) << "the gap clip is gone";
        const Clip quay = storylineClip(QStringLiteral("Quay"));
        const Clip pier = storylineClip(QStringLiteral("Pier"));
        EXPECT_EQ(quay.timelineStartFrame + quay.durationFrames, c.cut);
        EXPECT_EQ(pier.timelineStartFrame, c.cut);
        EXPECT_EQ(pier.timelineStartFrame + pier.durationFrames, 200) << "nothing after the gap moves";
        EXPECT_EQ(pier.sourceInFrame, c.head - (150 - c.cut)) << "the picture after the gap stays in sync";
        ASSERT_TRUE(quay.details().transitionOut);
        EXPECT_EQ(quay.details().transitionOut->type, QStringLiteral("crossfade"));
        EXPECT_EQ(quay.details().transitionOut->durationFrames, c.dissolve);
        EXPECT_EQ(after.connectedClips[0].parentClipId, c.cut > 140 ? QStringLiteral("Quay") : QStringLiteral("Pier"));

        const FramePlan drawn = plan();
        const QList<FramePlan::Crossing> crossings = drawn.crossings();
        ASSERT_EQ(crossings.size(), 1);
        EXPECT_EQ(crossings[0].fromClipId, QStringLiteral("Quay"));
        EXPECT_EQ(crossings[0].clipId, QStringLiteral("Pier"));
        EXPECT_LT(crossings[0].start, c.cut);
        EXPECT_GE(crossings[0].endExclusive, c.cut);
        // Each half of a centred dissolve is drawn as whole frames.
        EXPECT_NEAR(double(crossings[0].endExclusive - crossings[0].start), double(c.dissolve), 1.0);
        for (qint64 frame = 100; frame < 150; ++frame)
            EXPECT_FALSE(drawn.layersAt(frame).isEmpty()) << "frame " << frame << " is black";

        store->undo();
        EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 3);
        EXPECT_FALSE(storylineClip(QStringLiteral("Quay")).details().transitionOut);
        EXPECT_TRUE(plan().crossings().isEmpty());
        EXPECT_EQ(store->currentTimeline()->connectedClips[0].parentClipId, QStringLiteral("gap"));
    }
}

TEST_F(GapFillerCrossfade, RefusedWithTheShortHandleNamed)
{
    struct Case {
        qint64 tail;
        qint64 head;
        bool lengthKnown;
        const char* reason;
    };
    for (const Case& c :
         {Case{20, 10, true,
               "Handles too short for a crossfade across this 50-frame gap: \u201CQuay\u201D has only 20 frames of "
               "media after its out point and \u201CPier\u201D has only 10 frames of media before its in point; 22 "
               "frames more needed."},
          Case{0, 51, true,
               "Handles too short for a crossfade across this 50-frame gap: \u201CQuay\u201D has no media after its "
               "out point and \u201CPier\u201D has only 51 frames of media before its in point; 1 frame more needed."},
          Case{100, 40, false,
               "The length of \u201CQuay\u201D\u2019s media is not known, so its handle cannot be measured."}}) {
        SCOPED_TRACE(c.reason);
        build(c.tail, c.head, c.lengthKnown);
        const Timeline before = *store->currentTimeline();
        gaps->scan();
        gaps->setGapMode(gaps->gaps()[0].id, GapFillPanelMode::crossfade);
        gaps->resolveGap(gaps->gaps()[0].id);
        EXPECT_EQ(gaps->status(), QString::fromUtf8(c.reason));
        EXPECT_FALSE(gaps->gaps()[0].resolved);
        EXPECT_TRUE(store->undoStack().isEmpty());
        EXPECT_EQ(*store->currentTimeline(), before);
    }
}

TEST_F(GapFillerCrossfade, AutoFillFillsWhatAScanFindsInOneStep)
{
    build(100, 40);
    EXPECT_FALSE(gaps->autoFill()) << "a scan alone never edits the timeline";
    gaps->scan();
    EXPECT_EQ(gaps->status(), QStringLiteral("Found 1 gap"));
    EXPECT_TRUE(store->undoStack().isEmpty());

    gaps->setSelectedMode(GapFillPanelMode::crossfade);
    gaps->setAutoFill(true);
    gaps->scan();
    EXPECT_EQ(gaps->status(), QStringLiteral("Found 1 gap; filled 1 with Crossfade"));
    ASSERT_EQ(gaps->gaps().size(), 1);
    EXPECT_TRUE(gaps->gaps()[0].resolved);
    EXPECT_EQ(gaps->gaps()[0].fillMode, GapFillPanelMode::crossfade);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Fill All Gaps (Crossfade)"));
    EXPECT_EQ(plan().crossings().size(), 1);

    // A fill that cannot be made leaves the gap listed and says why.
    build(20, 10);
    gaps->setSelectedMode(GapFillPanelMode::crossfade);
    gaps->setAutoFill(true);
    gaps->scan();
    EXPECT_TRUE(gaps->status().startsWith(QStringLiteral("Found 1 gap; filled 0 with Crossfade; Handles too short")))
        << gaps->status().toStdString();
    EXPECT_FALSE(gaps->gaps()[0].resolved);
    EXPECT_TRUE(store->undoStack().isEmpty());
}

} // namespace
} // namespace oryn::test
