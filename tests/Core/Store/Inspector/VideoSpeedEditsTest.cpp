// The SPEED section's model over the real store: a rate drag and a segment drag
// are one step each, switching the ramp on seeds its two ends and off sends an
// empty ramp while keeping the segments, inner segments only can be removed, a
// clip without free frames refuses a new segment and says so.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoSpeedModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace test;

class VideoSpeedEdits : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 300);
        a.sourceOutFrame = 300;
        store = makeStore(project({timeline(QStringLiteral("T"), {a, clip(QStringLiteral("tiny"), 300, 2)})}));
        store->setScheduler(clock);
    }

    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }
    std::unique_ptr<VideoSpeedModel> inspect(const QString& id)
    {
        return std::make_unique<VideoSpeedModel>(current(id), InspectorStoreActions::video(*store, id));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoSpeedEdits, SwitchingTheRampSeedsItsEndsAndOffKeepsTheSegments)
{
    const struct {
        const char* clip;
        qint64 lastOffset;
    } table[] = {{"a", 299}, {"tiny", 1}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.clip);
        auto model = inspect(QString::fromLatin1(row.clip));
        model->setVariableSpeedEnabled(true);
        ASSERT_EQ(model->speedKeyframes().size(), 2);
        EXPECT_EQ(model->speedKeyframes()[0].timelineOffset, 0);
        EXPECT_EQ(model->speedKeyframes()[1].timelineOffset, row.lastOffset);
        EXPECT_TRUE(model->speedKeyframes()[1].ease);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Variable Speed"));
        EXPECT_EQ(current(QString::fromLatin1(row.clip)).details().speedKeyframes, model->speedKeyframes());
    }
    VideoSpeedModel none(std::nullopt, {});
    none.setVariableSpeedEnabled(true);
    EXPECT_EQ(none.speedKeyframes().value(1).timelineOffset, 99);

    auto model = inspect(QStringLiteral("a"));
    EXPECT_TRUE(model->variableSpeedEnabled()) << "seeded from the clip's ramp";
    clock.advance(1000);
    model->setVariableSpeedEnabled(false);
    EXPECT_TRUE(current(QStringLiteral("a")).details().speedKeyframes.isEmpty());
    model->clipChanged(current(QStringLiteral("a")));
    EXPECT_EQ(model->speedKeyframes().size(), 2) << "the segments stay for switching on again";
    model->setVariableSpeedEnabled(true);
    EXPECT_EQ(current(QStringLiteral("a")).details().speedKeyframes.size(), 2);
}

TEST_F(VideoSpeedEdits, ADragIsOneStepAndUndoGivesTheClipBack)
{
    const Clip before = current(QStringLiteral("a"));
    auto model = inspect(QStringLiteral("a"));
    store->beginGesture();
    for (double rate = 110; rate <= 200; rate += 10) {
        model->setSpeedRate(rate);
        clock.advance(EditorStore::kMergeWindowMs);
    }
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_DOUBLE_EQ(*current(QStringLiteral("a")).details().speed, 2.0);
    model->setSpeedRate(std::numeric_limits<double>::quiet_NaN());
    model->setSpeedRate(5000);
    EXPECT_EQ(model->speedRate(), VideoSpeedModel::kMaximumRate);

    clock.advance(1000);
    model->setVariableSpeedEnabled(true);
    model->addSegment(1.0);
    model->addSegment(0.0);
    ASSERT_EQ(model->speedKeyframes().size(), 4);
    const qsizetype steps = store->undoStack().size();
    clock.advance(1000);
    store->beginGesture();
    for (double v = 1.0; v <= 8; v *= 2) {
        model->setSegmentVelocity(1, v);
        clock.advance(EditorStore::kMergeWindowMs);
    }
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), steps + 1) << "a segment drag is one step";
    model->setSegmentVelocity(2, 100);
    EXPECT_EQ(model->speedKeyframes()[2].velocity, VideoSpeedModel::kMaximumVelocity);

    EXPECT_FALSE(model->canRemoveSegment(0));
    EXPECT_FALSE(model->canRemoveSegment(3));
    model->removeSegment(0);
    EXPECT_EQ(model->speedKeyframes().size(), 4);
    model->removeSegment(2);
    EXPECT_EQ(current(QStringLiteral("a")).details().speedKeyframes.size(), 3);
    model->setSegmentVelocity(7, 2.0); // a row that is gone changes nothing

    while (store->canUndo())
        store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);
}

TEST_F(VideoSpeedEdits, AClipWithoutAFreeFrameRefusesAnotherSegmentAndSaysSo)
{
    auto model = inspect(QStringLiteral("tiny"));
    model->setVariableSpeedEnabled(true);
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(model->addSegment(1.0));
    EXPECT_FALSE(model->status().isEmpty());
    EXPECT_EQ(store->undoStack().size(), steps);
    InspectorStoreActions::video(*store, QStringLiteral("tiny"))
        .onSpeedKeyframesChange({SpeedKeyframe{QStringLiteral("x"), 0, std::numeric_limits<double>::infinity(), true}},
                                RetimerQuality::none, {});
    InspectorStoreActions::video(*store, QStringLiteral("tiny")).onSpeedChange(0, false, {});
    EXPECT_EQ(store->undoStack().size(), steps) << "absurd values are refused at the store edit";
}

} // namespace
} // namespace oryn
