// AI COLOR through the video tab's model and the real store: Copy and Paste carry
// the six light values only, Reset clears them with the white balance and the
// scene, an automatic grade never overwrites a grade the user made, and an
// analysed grade arrives off the main thread as one step.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <QTest>

namespace oryn {
namespace {

using namespace test;
using C = VideoGradeControl;

class VideoInspectorAIColor : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project(
            {timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)})}));
        store->setScheduler(clock);
    }
    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }
    std::unique_ptr<VideoInspectorModel> inspect(const QString& id)
    {
        return std::make_unique<VideoInspectorModel>(current(id), std::nullopt,
                                                     InspectorStoreActions::video(*store, id));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoInspectorAIColor, CopyPasteAndResetMoveTheLightValuesOnly)
{
    auto a = inspect(QStringLiteral("a"));
    a->setValue(C::exposure, 30);
    a->setValue(C::saturation, -20);
    a->setValue(C::hue, 15);
    a->copyGrade();
    auto b = inspect(QStringLiteral("b"));
    EXPECT_FALSE(b->hasCopiedGrade()) << "the copy lives in the inspector that made it";
    b->setValue(C::temperature, 40);
    clock.advance(1000);
    const qsizetype steps = store->undoStack().size();
    a->pasteGrade(); // onto its own clip: nothing changes, nothing recorded
    EXPECT_EQ(store->undoStack().size(), steps);

    auto paster = std::make_unique<VideoInspectorModel>(current(QStringLiteral("b")), std::nullopt,
                                                        InspectorStoreActions::video(*store, QStringLiteral("b")));
    paster->setValue(C::exposure, 5);
    clock.advance(1000);
    // Copy on one clip and paste on another happen in the inspectors of each.
    a->copyGrade();
    paster->copyGrade();
    paster->setValue(C::exposure, 0);
    clock.advance(1000);
    paster->pasteGrade();
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("b")))[C::exposure], 5.0);
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("b")))[C::temperature], 40.0) << "white balance stays";

    clock.advance(1000);
    a->resetGrade();
    const VideoGradeValues reset = VideoGradeValues::stored(current(QStringLiteral("a")));
    EXPECT_EQ(reset[C::exposure], 0.0);
    EXPECT_EQ(reset[C::saturation], 0.0);
    EXPECT_EQ(reset[C::hue], 15.0) << "Reset keeps the hue";
    EXPECT_TRUE(a->detectedSceneName().isEmpty());
}

TEST_F(VideoInspectorAIColor, AnAutomaticGradeNeverOverwritesTheUsersGrade)
{
    const GradeParams golden{12, 8, 4, -6, 10, 14, 20, -4, QStringLiteral("Golden Hour")};
    auto a = inspect(QStringLiteral("a"));
    a->automaticGradeChanged(std::nullopt);
    EXPECT_TRUE(store->undoStack().isEmpty());
    a->automaticGradeChanged(golden);
    EXPECT_EQ(a->detectedSceneName(), QStringLiteral("Golden Hour"));
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::exposure], 12.0);
    EXPECT_EQ(VideoGradeValues::stored(current(QStringLiteral("a")))[C::temperature], 20.0);

    auto b = inspect(QStringLiteral("b"));
    b->setValue(C::contrast, 5);
    clock.advance(1000);
    const qsizetype steps = store->undoStack().size();
    GradeParams night = golden;
    night.sceneName = QStringLiteral("Night");
    b->automaticGradeChanged(night);
    EXPECT_EQ(b->detectedSceneName(), QStringLiteral("Night"));
    EXPECT_EQ(store->undoStack().size(), steps) << "only the scene name changes";
}

TEST_F(VideoInspectorAIColor, AnAnalysedGradeArrivesAsOneStep)
{
    auto a = inspect(QStringLiteral("a"));
    a->autoGrade(std::nullopt); // no media: the neutral grade
    EXPECT_TRUE(a->isAnalyzing());
    a->autoGrade(std::nullopt); // one analysis at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return !a->isAnalyzing(); }, 600'000));
    EXPECT_EQ(a->detectedSceneName(), QStringLiteral("Studio / Neutral"));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
}

} // namespace
} // namespace oryn
