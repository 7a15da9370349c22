// The colour board in the COLOR CORRECTION section, with pointer input over the
// real store: each tab writes its own values from the pucks, a drag is one
// "Color Grade" step, switching mode or tab centres the pucks and leaves the
// grade, Reset Board is a step of its own, and the board is rendered per tab.

#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/Inspector/InspectorStoreActions.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorWheels.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/ORYNColorBoardSection.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QTest>

namespace oryn {
namespace {

using namespace test;
using C = VideoGradeControl;

// Opens the inspector in Board mode over a real store, so that pointer input on the pads goes
// through the store actions into the document. The tests place pucks with touch() or a longer drag
// and read the result back with stored(), which looks at the clip in the store and not at the
// inspector. SetUp() has to create the store before the inspector, which takes both its clip and
// its callbacks from it.
class VideoInspectorBoard : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        Clip a = clip(QStringLiteral("a"), 0, 60);
        Effect grade;
        grade.id = QStringLiteral("g");
        grade.type = EffectTypeName::colorGrade;
        // These values tell a written parameter from an untouched one: a centred Shadows puck
        // turns -15 into 0 on the Exposure tab, while contrast has to stay at 25 because the board
        // does not write it.
        grade.parameters = {{QStringLiteral("exposure"), CodableValue(10.0)},
                            {QStringLiteral("contrast"), CodableValue(25.0)},
                            {QStringLiteral("shadows"), CodableValue(-15.0)}};
        a.editDetails().effects = {grade};
        store = makeStore(project({timeline(QStringLiteral("T"), {a, clip(QStringLiteral("b"), 60, 60)})}));
        store->setScheduler(clock);
        flags = std::make_unique<InspectorSectionFlags>(m_defaults.get());
        inspector = std::make_unique<ORYNVideoInspector>(current(QStringLiteral("a")), std::nullopt,
                                                         InspectorStoreActions::video(*store, QStringLiteral("a")),
                                                         clock, flags.get());
        inspector->resize(300, inspector->sizeHint().height());
        inspector->show();
        // Segment 1 is Board. The sync puts the board in place, and processing events lets the
        // layout settle, so that the pads have their real size before touch() computes positions
        // from it.
        inspector->modePicker()->segment(1)->click();
        inspector->syncNow();
        QCoreApplication::processEvents();
    }

    // Returns a copy of the clip as it is now, so it must be called again after each edit. The id
    // has to exist, because the result of the search is dereferenced unchecked.
    Clip current(const QString& id) const { return *findClip(*store->currentTimeline(), id); }
    VideoGradeValues stored() const { return VideoGradeValues::stored(current(QStringLiteral("a"))); }
    // Null while the wheels are shown. Ask for it again after a mode change instead of keeping the
    // pointer, since the board does not outlive a switch to the wheels.
    ORYNColorBoardSection* board() const { return inspector->colorBoard(); }

    /// A press where the puck should land on board `index`: offsets in -1…1.
    void touch(int index, double x, double y)
    {
        QWidget* pad = board()->board(index);
        // Maps -1…1 to the pad's width and height, with y growing downwards, so -1 is the top
        // edge. On a pad 200 pixels wide, x = 0.4 gives 1.4 / 2 × 200 = 140.
        const QPoint at(int(std::lround((x + 1) / 2 * pad->width())), int(std::lround((y + 1) / 2 * pad->height())));
        QTest::mousePress(pad, Qt::LeftButton, {}, at);
        QTest::mouseRelease(pad, Qt::LeftButton, {}, at);
    }

    void render(const QString& name)
    {
        // Handling one layout request can post another further up the tree, so a few rounds are
        // run before the picture is taken.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QString dir = buildDir() + QStringLiteral("/ui-inspector");
        QDir().mkpath(dir);
        for (qreal dpr : {1.0, 2.0})
            EXPECT_TRUE(WidgetSnapshot::savePng(inspector->section(QStringLiteral("COLOR CORRECTION")),
                                                dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                                QColor(44, 44, 46)));
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<InspectorSectionFlags> flags;
    std::unique_ptr<ORYNVideoInspector> inspector;
};

TEST_F(VideoInspectorBoard, EachTabWritesItsOwnValuesFromAllFourPucks)
{
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(inspector->wheels(), nullptr) << "only the board exists in Board mode";
    EXPECT_EQ(board()->tab(), ColorBoardTab::color);

    // Exposure: the Global puck at the top sets exposure 60 and the centred pucks
    // write 0 over shadows' -15; contrast is never written.
    board()->tabPicker()->segment(2)->click();
    // The pads are numbered Global 0, Shadows 1, Midtones 2 and Highlights 3. On this tab only the
    // height counts, so 0.3 across has no effect and the top edge gives 60.
    touch(0, 0.3, -1);
    EXPECT_NEAR(stored()[C::exposure], 60, 1e-9);
    EXPECT_NEAR(stored()[C::shadows], 0, 1e-9);
    EXPECT_EQ(stored()[C::contrast], 25.0);
    touch(3, 1, 1);
    EXPECT_NEAR(stored()[C::highlights], -60, 1e-9) << "the horizontal position does not count here";

    // Color: hue from Global and Midtones across, temperature from Shadows minus Highlights.
    board()->tabPicker()->segment(0)->click();
    EXPECT_EQ(board()->pucks(), ColorBoardPucks{}) << "a tab change centres the pucks";
    EXPECT_NEAR(stored()[C::exposure], 60, 1e-9) << "and leaves the values";
    touch(0, 0, -1);
    touch(1, -1, 0);
    touch(3, 1, 0);
    EXPECT_NEAR(stored()[C::tint], 30, 1e-9);
    // Shadows at -1 minus Highlights at 1 is -2, and the full distance of one puck is worth 60,
    // which makes -120. The board is not held to the -100 at which the temperature row stops typed
    // text.
    EXPECT_NEAR(stored()[C::temperature], -120, 1e-9);

    // Saturation: Global and Midtones at the top; Shadows changes nothing.
    board()->tabPicker()->segment(1)->click();
    touch(0, 0, -1);
    touch(2, 0, -1);
    EXPECT_NEAR(stored()[C::saturation], 120, 1e-9);
    const VideoGradeValues before = stored();
    touch(1, 0.5, 0.5);
    EXPECT_EQ(stored(), before);
}

TEST_F(VideoInspectorBoard, ADragIsOneStepAndResetIsAnother)
{
    board()->tabPicker()->segment(2)->click();
    const Clip before = current(QStringLiteral("a"));
    QWidget* pad = board()->board(2);
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(pad->width() / 2, pad->height() / 2));
    // Moves up in steps of three pixels and may stop short of the edge: a pad 80 pixels high gives
    // 40, 37 and so on down to 1. The release below is at 0, the very top, where brightness is 60.
    for (int y = pad->height() / 2; y >= 0; y -= 3) {
        QTest::mouseMove(pad, QPoint(pad->width() / 2, y));
        clock.advance(EditorStore::kMergeWindowMs); // however slow the drag
    }
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() / 2, 0));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Color Grade"));
    EXPECT_NEAR(stored()[C::brightness], 60, 1e-9);
    EXPECT_EQ(current(QStringLiteral("b")), *findClip(*store->currentTimeline(), QStringLiteral("b")));

    // Lets the merge window run out first, so the reset cannot be folded into the drag by time.
    clock.advance(EditorStore::kMergeWindowMs);
    QTest::mouseClick(board()->resetButton(), Qt::LeftButton);
    ASSERT_EQ(store->undoStack().size(), 2);
    EXPECT_EQ(stored()[C::brightness], 0.0);
    EXPECT_EQ(stored()[C::contrast], 25.0);
    // Two steps need two undos. The whole clip is compared, so the exposure and shadows that the
    // drag wrote over must come back as well.
    store->undo();
    store->undo();
    EXPECT_EQ(current(QStringLiteral("a")), before);
}

TEST_F(VideoInspectorBoard, SwitchingModesDiscardsTheOtherSetAndChangesNothing)
{
    board()->tabPicker()->segment(2)->click();
    // Moves a puck and changes the grade, so that the checks after the mode changes can tell the
    // two apart: the puck must be centred again and the grade must be kept.
    touch(0, 0, -0.5);
    const qsizetype steps = store->undoStack().size();
    const VideoGradeValues grade = stored();
    inspector->modePicker()->segment(0)->click();
    inspector->syncNow();
    EXPECT_EQ(inspector->colorBoard(), nullptr);
    ASSERT_NE(inspector->wheels(), nullptr);
    inspector->modePicker()->segment(1)->click();
    inspector->syncNow();
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->tab(), ColorBoardTab::color) << "a board shown again starts on Color";
    EXPECT_EQ(board()->pucks(), ColorBoardPucks{});
    EXPECT_EQ(stored(), grade);
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(VideoInspectorBoard, RendersTheBoardOnEachTab)
{
    // The names are indexed by tab segment and must stay in the order of the picker: color,
    // saturation, exposure.
    const char* names[] = {"video-board-color", "video-board-saturation", "video-board-exposure"};
    for (int tab = 0; tab < 3; ++tab) {
        board()->tabPicker()->segment(tab)->click();
        // A tab change centres the pucks, so they are placed anew for each picture.
        touch(0, 0.4, -0.6);
        touch(2, -0.5, 0.3);
        render(QString::fromLatin1(names[tab]));
    }
}

} // namespace
} // namespace oryn
