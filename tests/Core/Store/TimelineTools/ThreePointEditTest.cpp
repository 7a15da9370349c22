#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/ThreePointEditModel.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class ThreePointEdit : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 100);
        a.assetId = QStringLiteral("m");
        Clip b = clip(QStringLiteral("b"), 100, 100);
        b.assetId = QStringLiteral("m");
        Project p = project(
            {timeline(QStringLiteral("T"), {a, b}, {connected(QStringLiteral("k"), 150, 20, QStringLiteral("b"))})});
        source.id = QStringLiteral("src");
        source.name = QStringLiteral("Gulls");
        source.durationFrames = 240;
        source.frameRate = 30;
        p.mediaAssets = {source};
        store = makeStore(p);
    }
    QList<std::pair<qint64, qint64>> storyline() const
    {
        const Timeline now = *store->currentTimeline();
        return spansOf(now.primaryStoryline);
    }
    MediaAsset source;
    std::unique_ptr<EditorStore> store;
};

TEST_F(ThreePointEdit, TimecodesAndTheComparisonFollowTheirRules)
{
    struct Case {
        qint64 frame;
        double rate;
        const char* text;
    };
    for (const Case& c : {Case{0, 30, "00:00:00"},
                          {29, 30, "00:00:29"},
                          {30, 30, "00:01:00"},
                          {1800, 30, "01:00:00"},
                          {108000, 30, "60:00:00"},
                          {1249, 25, "00:49:24"},
                          {29, 29.97, "00:00:29"},
                          {30, 29.97, "00:01:00"},
                          {59, 0, "00:59:00"}})
        EXPECT_EQ(ThreePointEditModel::timecodeLabel(c.frame, c.rate), QString::fromLatin1(c.text)) << c.frame;

    ThreePointEditModel model(*store, source);
    EXPECT_FALSE(model.selectionDuration());
    EXPECT_EQ(model.editRange(), (std::pair<qint64, qint64>{0, 240})) << "absent marks are the whole asset";
    model.drag(300, 100, 400);
    EXPECT_EQ(model.sourceIn(), 60);
    EXPECT_EQ(model.sourceOut(), 180);
    model.drag(-50, 900, 400);
    EXPECT_EQ(model.sourceIn(), 0);
    EXPECT_EQ(model.sourceOut(), 240) << "a drag past the ends stops at them";
    model.drag(10, 10.5, 400);
    EXPECT_EQ(model.sourceOut(), 240) << "no frames, no change";

    store->seek(20);
    store->setInPoint();
    store->seek(140);
    store->setOutPoint();
    EXPECT_EQ(model.comparisonText(), QStringLiteral("+120 frames"));
    model.drag(0, 200, 400);
    EXPECT_EQ(model.comparisonText(), QStringLiteral("Durations match"));
    EXPECT_EQ(model.destination(), 20);

    EXPECT_EQ(ThreePointEditModel::tileIndices(10, 6), (QList<qsizetype>{0, 1, 3, 5, 6, 8})) << "spread over the asset";
    EXPECT_EQ(ThreePointEditModel::tileIndices(3, 6), (QList<qsizetype>{0, 1, 2}));
    EXPECT_TRUE(ThreePointEditModel::tileIndices(0, 6).isEmpty());
}

TEST_F(ThreePointEdit, InsertRipplesAtTheDestinationAndOverwriteReplacesTheRange)
{
    const PanelApplyContext context{*store, {}, {}, {}};
    SourceInsertHandlers::rippleInsertAt(context, source, 0, 30, 50);
    EXPECT_EQ(storyline(), (QList<std::pair<qint64, qint64>>{{0, 50}, {50, 30}, {80, 50}, {130, 100}}))
        << "the clip under the destination is cut, the rest moves later";
    EXPECT_EQ(store->currentTimeline()->connectedClips.at(0).timelineStartFrame, 180) << "its child moves along";
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Insert: Gulls"));

    SourceInsertHandlers::overwriteAt(context, source, 0, 20, 0);
    EXPECT_EQ(storyline().first(), (std::pair<qint64, qint64>{0, 20}));
    EXPECT_EQ(store->currentTimeline()->durationFrames, 230) << "overwrite keeps the length";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Overwrite: Gulls"));
}

} // namespace
} // namespace oryn::test
