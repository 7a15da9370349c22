#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/GapFillerStore.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class GapFillerPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 100);
        a.assetId = QStringLiteral("m");
        Clip g1 = clip(QStringLiteral("g1"), 100, 50, NLEClipType::gap);
        Clip b = clip(QStringLiteral("b"), 150, 50);
        b.assetId = QStringLiteral("m");
        Clip g2 = clip(QStringLiteral("g2"), 200, 25, NLEClipType::gap);
        Timeline t = timeline(QStringLiteral("T"), {a, g1, b, g2});
        t.frameRate = 25;
        Project p = project({t});
        MediaAsset m;
        m.id = QStringLiteral("m");
        m.name = QStringLiteral("Harbour");
        m.durationFrames = 500;
        MediaAsset broll;
        broll.id = QStringLiteral("broll");
        broll.name = QStringLiteral("Gulls");
        broll.durationFrames = 30;
        p.mediaAssets = {m, broll};
        store = makeStore(p);
        gaps = std::make_unique<GapFillerStore>(*store, [this](const GapInfo& gap, GapFillPanelMode mode) {
            return StorylineRepackHandlers::fillGapClip(PanelApplyContext{*store, {}, {}, {}}, gap.clipID, mode,
                                                        browserAsset);
        });
    }
    const Clip* at(qint64 frame) const
    {
        current = *store->currentTimeline();
        for (const Clip& c : current.primaryStoryline)
            if (c.timelineStartFrame <= frame && frame < c.timelineStartFrame + c.durationFrames)
                return &c;
        return nullptr;
    }
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<GapFillerStore> gaps;
    QString browserAsset;
    mutable Timeline current;
};

TEST_F(GapFillerPanel, ScanListsTheGapClipsWithTheirTimes)
{
    EXPECT_EQ(gaps->status(), QStringLiteral("Tap Scan to detect gaps in the primary storyline"));
    gaps->scan();
    ASSERT_EQ(gaps->gaps().size(), 2);
    EXPECT_EQ(gaps->status(), QStringLiteral("Found 2 gaps"));
    EXPECT_EQ(gaps->gaps()[0].startTC, QStringLiteral("00:00:04:00"));
    EXPECT_EQ(gaps->gaps()[0].endTC, QStringLiteral("00:00:06:00"));
    EXPECT_EQ(gaps->gaps()[0].durationFrames, 50);
    EXPECT_EQ(gaps->gaps()[0].fillMode, GapFillPanelMode::bRoll);
    gaps->scanForGaps(std::nullopt, 25);
    EXPECT_EQ(gaps->status(), QStringLiteral("No active timeline"));

    struct Case {
        qint64 frames;
        double fps;
        const char* text;
    };
    // The toolbar's text, never the drop-frame ";" (25 fps has no drop-frame at all).
    for (const Case& c : {Case{29, 29.97, "00:00:00:29"},
                          {30, 29.97, "00:00:01:00"},
                          {1800, 29.97, "00:01:00:00"},
                          {107892, 29.97, "00:59:56:12"},
                          {90000, 25, "01:00:00:00"},
                          {-5, 25, "00:00:00:00"}})
        EXPECT_EQ(GapFillerStore::framesToTC(c.frames, c.fps), QString::fromLatin1(c.text)) << c.frames;
}

TEST_F(GapFillerPanel, FillPutsRealPicturesIntoTheGapAsOneStep)
{
    gaps->scan();
    const QString first = gaps->gaps()[0].id;
    gaps->resolveGap(first);
    EXPECT_EQ(gaps->status(), QStringLiteral("Select a clip in the browser to insert as B-roll."));
    EXPECT_FALSE(gaps->gaps()[0].resolved);
    EXPECT_TRUE(store->undoStack().isEmpty());

    browserAsset = QStringLiteral("broll");
    gaps->resolveGap(first);
    EXPECT_EQ(gaps->status(), QStringLiteral("Gap filled with Insert B-Roll"));
    ASSERT_NE(at(110), nullptr);
    EXPECT_EQ(at(110)->assetId, QStringLiteral("broll"));
    EXPECT_EQ(at(140)->type, NLEClipType::gap) << "the B-roll is 30 frames; the rest of the gap stays";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Fill Gap (Insert B-Roll)"));

    gaps->setGapMode(gaps->gaps()[1].id, GapFillPanelMode::crossfade);
    gaps->resolveGap(gaps->gaps()[1].id);
    EXPECT_EQ(gaps->status(), QStringLiteral("There is no clip with media just after this gap to crossfade into."));
    EXPECT_FALSE(gaps->gaps()[1].resolved);
    gaps->setGapMode(gaps->gaps()[1].id, GapFillPanelMode::freeze);
    gaps->resolveGap(gaps->gaps()[1].id);
    EXPECT_EQ(gaps->status(), QStringLiteral("Gap filled with Freeze Frame"));
    ASSERT_NE(at(210), nullptr);
    EXPECT_EQ(at(210)->assetId, QStringLiteral("m"));
    EXPECT_EQ(gaps->unresolvedCount(), 0);
}

TEST_F(GapFillerPanel, FillAllUsesTheDefaultModeInOneStep)
{
    gaps->scan();
    gaps->setSelectedMode(GapFillPanelMode::color);
    gaps->resolveAll();
    EXPECT_EQ(gaps->status(), QStringLiteral("Filled 2 gaps with Color Matte"));
    EXPECT_EQ(store->undoStack().size(), 1);
    ASSERT_NE(at(120), nullptr);
    EXPECT_EQ(at(120)->type, NLEClipType::generated);
    EXPECT_EQ(at(210)->type, NLEClipType::generated);
    store->undo();
    EXPECT_EQ(at(120)->type, NLEClipType::gap);
}

} // namespace
} // namespace oryn::test
