// The video tab's geometry through the real store on the fake clock: each control
// lands in its transform field as one "Transform" step per pause, the transform
// and corner-pin commits share one timer, neither undoes the other's fields, and
// a move made elsewhere is shown instead of being reverted.

#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <limits>

namespace oryn {
namespace {

using namespace test;
using F = VideoTransformModel::Field;

class VideoTransformModelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(QStringLiteral("a"), 0, 60);
        a.editDetails().transform.scale = 1.5;
        a.editDetails().transform.opacity = 0.4;
        a.editDetails().transform.anchorX = 0.25;
        a.editDetails().transform.blendMode = QStringLiteral("screen");
        store = makeStore(project({timeline(QStringLiteral("T"), {a})}));
        store->setScheduler(clock);
    }

    Transform current() const
    {
        const Timeline t = *store->currentTimeline();
        return findClip(t, QStringLiteral("a"))->details().transform;
    }

    std::unique_ptr<VideoTransformModel> inspect()
    {
        const Timeline t = *store->currentTimeline();
        return std::make_unique<VideoTransformModel>(*findClip(t, QStringLiteral("a")),
                                                     InspectorStoreActions::video(*store, QStringLiteral("a")));
    }

    /// Long enough that the next change of a field is a step of its own.
    void pause() { clock.advance(EditorStore::kMergeWindowMs); }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(VideoTransformModelTest, SeedsFromTheClipInTheInspectorsUnits)
{
    auto model = inspect();
    EXPECT_EQ(model->value(F::scaleX), 150.0);
    EXPECT_EQ(model->value(F::scaleY), 150.0);
    EXPECT_EQ(model->value(F::opacity), 40.0);
    EXPECT_EQ(model->cropType(), QStringLiteral("trim"));
    clock.advance(10000);
    EXPECT_TRUE(store->undoStack().isEmpty()) << "showing is not an edit";
}

TEST_F(VideoTransformModelTest, EachControlLandsInItsFieldAsOneStepKeepingTheRest)
{
    const struct {
        const char* name;
        F field;
        double value;
        std::function<double(const Transform&)> read;
        double stored;
    } table[] = {
        {"position x", F::posX, 120, [](const Transform& t) { return t.positionX; }, 120},
        {"position y", F::posY, -40, [](const Transform& t) { return t.positionY; }, -40},
        {"scale x is the scale", F::scaleX, 80, [](const Transform& t) { return t.scale; }, 0.8},
        {"rotation", F::rotation, 90, [](const Transform& t) { return t.rotation; }, 90},
        {"scale y is the same scale", F::scaleY, 80, [](const Transform& t) { return t.scale; }, 0.8},
        {"crop left, project pixels stored as a fraction", F::cropLeft, 96,
         [](const Transform& t) { return t.cropLeft; }, 0.05},
        {"crop bottom", F::cropBottom, 54, [](const Transform& t) { return t.cropBottom; }, 0.05},
        {"corner", F::cornerBRY, 15, [](const Transform& t) { return t.cornerBRY; }, 15},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const Transform before = current();
        auto model = inspect();
        for (int i = 1; i <= 10; ++i) { // a drag
            model->setValue(row.field, row.value * i / 10);
            clock.advance(10);
        }
        pause();
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Transform"));
        const Transform after = current();
        EXPECT_DOUBLE_EQ(row.read(after), row.stored);
        EXPECT_EQ(after.anchorX, 0.25);
        EXPECT_EQ(after.blendMode, QStringLiteral("screen"));
        model.reset();
        store->undo();
        EXPECT_EQ(current(), before);
        store->redo();
        EXPECT_DOUBLE_EQ(row.read(current()), row.stored) << "redo reproduces the edit";
        store->undo();
    }
}

TEST_F(VideoTransformModelTest, ScaleXAndScaleYShowTheOneUniformScale)
{
    auto model = inspect();
    model->setValue(F::scaleY, 60);
    EXPECT_EQ(model->value(F::scaleX), 60.0);
    EXPECT_DOUBLE_EQ(current().scale, 0.6);
    model->setValue(F::scaleX, 120);
    EXPECT_EQ(model->value(F::scaleY), 120.0);
    EXPECT_DOUBLE_EQ(current().scale, 1.2);
}

TEST_F(VideoTransformModelTest, CropIsShownInProjectPixelsAndStoredAsFractions)
{
    const struct {
        const char* name;
        QSize project;
        double stored; // the clip's crop left (and top) as the document holds it
        double shownLeft; // Left (px)
        double shownTop; // Top (px)
        double editedLeft; // a new Left (px)
        double storedAfter; // the crop left the document then holds
    } table[] = {
        {"fraction, HD", {1920, 1080}, 0.25, 480, 270, 192, 0.1},
        {"fraction, 4K", {3840, 2160}, 0.25, 960, 540, 384, 0.1},
        {"none", {1280, 720}, 0, 0, 0, 640, 0.5},
        {"older document's pixels", {1920, 1080}, 100, 100, 100, 960, 0.5},
        {"older pixels beyond the frame stay inside it", {1920, 1080}, 5000, 1919, 1079, 96, 0.05},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        Transform t = current();
        t.cropLeft = t.cropTop = row.stored;
        store->execute(std::make_shared<const UpdateClipTransformCommand>(*store->currentTimeline(), "a", t));
        auto model = inspect();
        model->setProjectSize(row.project);
        EXPECT_DOUBLE_EQ(model->value(F::cropLeft), row.shownLeft);
        EXPECT_DOUBLE_EQ(model->value(F::cropTop), row.shownTop);
        model->setValue(F::cropLeft, row.editedLeft);
        EXPECT_DOUBLE_EQ(current().cropLeft, row.storedAfter);
        EXPECT_LT(current().cropTop, 1.0) << "the other sides are stored as fractions too";
        EXPECT_DOUBLE_EQ(current().cropTop * row.project.height(), row.shownTop);
        pause();
    }
}

TEST_F(VideoTransformModelTest, ACropOutsideTheFrameIsRefused)
{
    auto model = inspect();
    const qsizetype steps = store->undoStack().size();
    for (const auto& [field, px] :
         {std::pair{F::cropLeft, 1920.0}, {F::cropRight, 5000.0}, {F::cropTop, 1080.0}, {F::cropBottom, -1.0}}) {
        model->setValue(field, px);
        EXPECT_EQ(model->value(field), 0.0) << px;
    }
    EXPECT_EQ(store->undoStack().size(), steps);
    const Transform t = current();
    EXPECT_EQ(t.cropLeft + t.cropRight + t.cropTop + t.cropBottom, 0.0);
}

TEST_F(VideoTransformModelTest, BothCommitsGoOutAndNeitherUndoesTheOther)
{
    auto model = inspect();
    model->setValue(F::posX, 50);
    model->setValue(F::cornerTLX, 8); // another field: a step of its own, however soon
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(current().positionX, 50.0);
    EXPECT_EQ(current().cornerTLX, 8.0);

    model->setCornerPinEnabled(true);
    pause();
    model->setValue(F::rotation, 45);
    pause();
    EXPECT_TRUE(current().cornerPinEnabled) << "the transform commit kept the corner pin";
    EXPECT_EQ(current().rotation, 45.0);
    EXPECT_EQ(current().positionX, 50.0);
}

TEST_F(VideoTransformModelTest, ResetsFlipsCropTypeAndBadInput)
{
    auto model = inspect();
    model->setValue(F::cropLeft, 100);
    model->setValue(F::cropTop, 20);
    pause();
    model->resetCrop();
    pause();
    EXPECT_EQ(current().cropLeft, 0.0);
    EXPECT_EQ(current().cropTop, 0.0);
    const qsizetype steps = store->undoStack().size();
    model->resetCrop(); // already 0: still a commit, but nothing changes in the document
    pause();
    EXPECT_EQ(store->undoStack().size(), steps);

    model->setFlipH(true);
    pause();
    EXPECT_TRUE(current().flipHorizontal);
    EXPECT_FALSE(current().flipVertical);

    const qsizetype flipped = store->undoStack().size();
    model->setCropType(QStringLiteral("crop"));
    EXPECT_EQ(store->undoStack().size(), flipped) << "the crop type is not committed";

    model->setValue(F::rotation, std::numeric_limits<double>::quiet_NaN());
    model->setValue(F::posY, std::numeric_limits<double>::infinity());
    EXPECT_EQ(store->undoStack().size(), flipped);
    EXPECT_EQ(current().rotation, 0.0);
}

TEST_F(VideoTransformModelTest, AMoveMadeElsewhereIsShownAndNotReverted)
{
    auto model = inspect();
    Transform moved = current();
    moved.positionX = 300;
    store->execute(std::make_shared<const UpdateClipTransformCommand>(*store->currentTimeline(), "a", moved));
    const Timeline t = *store->currentTimeline();
    model->clipChanged(*findClip(t, QStringLiteral("a")));
    EXPECT_EQ(model->value(F::posX), 300.0);
    model->setValue(F::rotation, 10);
    pause();
    EXPECT_EQ(current().positionX, 300.0);
    EXPECT_EQ(current().rotation, 10.0);
}

TEST_F(VideoTransformModelTest, EachChangeIsInTheDocumentAtOnce)
{
    auto model = inspect();
    model->setValue(F::posY, 12);
    EXPECT_EQ(current().positionY, 12.0) << "the viewer follows the drag";
    model.reset();
    EXPECT_EQ(current().positionY, 12.0);
}

} // namespace
} // namespace oryn
