// One gesture, one undo step, through the real controls of the video tab and the
// real store: the slider's press and release and the colour wheel's drag hold a
// gesture however long it lasts; key repeats fold by the store's window on the
// fake clock. Every move still reaches the document at once.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorWheels.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace oryn {
namespace {

using C = VideoGradeControl;

/// A one-clip project in a store on the fake clock, and the video tab for its clip.
struct ControlsRig {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    InspectorSectionFlags flags{&defaults};
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNVideoInspector> inspector;

    ControlsRig()
    {
        StandardLocations::setOverrideRoot(dir->path());
        Clip clip;
        clip.id = QStringLiteral("a");
        clip.name = QStringLiteral("Harbour");
        clip.durationFrames = 60;
        clip.sourceOutFrame = 60;
        Timeline t;
        t.id = QStringLiteral("T");
        t.frameRate = 30;
        t.durationFrames = 60;
        t.primaryStoryline = {clip};
        Project p;
        p.id = QStringLiteral("P");
        p.timelines = {t};
        store = std::make_unique<EditorStore>(p, &defaults);
        store->setScheduler(clock);
        inspector = std::make_unique<ORYNVideoInspector>(clip, std::nullopt,
                                                         InspectorStoreActions::video(*store, clip.id), clock, &flags);
        inspector->resize(280, 1100);
        inspector->show();
    }
    ~ControlsRig()
    {
        inspector.reset();
        store.reset();
        StandardLocations::setOverrideRoot({});
    }

    double stored(C control) const
    {
        const Timeline t = *store->currentTimeline();
        return VideoGradeValues::stored(*findClip(t, QStringLiteral("a")))[control];
    }
};

TEST(UndoCoalescing, ASliderDragOf200MovesIsOneStepShownLiveThatUndoesToThePress)
{
    ControlsRig rig;
    BoundSlider* slider = rig.inspector->sliderRow(C::exposure)->slider();
    slider->setSliderDown(true); // what a press on the handle does
    for (int i = 1; i <= 200; ++i) {
        slider->setValue(slider->positionOf(i * 0.4));
        ASSERT_NEAR(rig.stored(C::exposure), i * 0.4, 0.02) << "the picture follows the drag";
        rig.clock.advance(100); // a twenty-second drag: far beyond the store's window
    }
    slider->setSliderDown(false);
    ASSERT_EQ(rig.store->undoStack().size(), 1);
    EXPECT_EQ(rig.store->undoStack().last()->name(), QStringLiteral("Color Grade"));
    rig.store->undo();
    EXPECT_EQ(rig.stored(C::exposure), 0.0);
    EXPECT_FALSE(rig.store->canUndo());
    rig.store->redo();
    EXPECT_NEAR(rig.stored(C::exposure), 80.0, 0.02);

    // The next drag of the same slider is a step of its own.
    slider->setSliderDown(true);
    slider->setValue(slider->positionOf(10));
    slider->setSliderDown(false);
    EXPECT_EQ(rig.store->undoStack().size(), 2);
}

TEST(UndoCoalescing, ArrowKeyRepeatsOnASliderAreOneStepUntilThePause)
{
    ControlsRig rig;
    BoundSlider* slider = rig.inspector->sliderRow(C::contrast)->slider();
    slider->setPageStep(100);
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(slider, Qt::Key_PageUp);
        rig.clock.advance(EditorStore::kMergeWindowMs / 4);
    }
    EXPECT_GT(rig.stored(C::contrast), 0.0);
    EXPECT_EQ(rig.store->undoStack().size(), 1);
    rig.clock.advance(EditorStore::kMergeWindowMs);
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(rig.store->undoStack().size(), 2);
    rig.store->undo();
    rig.store->undo();
    EXPECT_EQ(rig.stored(C::contrast), 0.0);
}

TEST(UndoCoalescing, AColourWheelDragIsOneStep)
{
    ControlsRig rig;
    QWidget* disc = rig.inspector->wheels()->wheel(1)->disc();
    const QPointF centre = QRectF(disc->rect()).center();
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, disc->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(disc, &event);
    };
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton);
    for (int i = 1; i <= 30; ++i) {
        send(QEvent::MouseMove, centre + QPointF(0, -i), Qt::LeftButton);
        rig.clock.advance(EditorStore::kMergeWindowMs);
    }
    send(QEvent::MouseButtonRelease, centre + QPointF(0, -30), Qt::NoButton);
    EXPECT_GT(rig.stored(C::brightness), 0.0);
    ASSERT_EQ(rig.store->undoStack().size(), 1);
    EXPECT_FALSE(rig.store->inGesture());
    rig.store->undo();
    EXPECT_EQ(rig.stored(C::brightness), 0.0);
}

} // namespace
} // namespace oryn
