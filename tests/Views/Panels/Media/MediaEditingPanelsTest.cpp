// The source monitor, audition, paste attributes and waveform trimmer panels on
// the offscreen platform: what they show and what their controls reach.

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/Auditions/AuditionPanelModel.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Editing/SourceMonitorModel.h"
#include "Media/Editing/WaveformTrimmerModel.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Media/Audition/ORYNAuditionPanel.h"
#include "Views/Panels/Media/PasteAttributes/ORYNPasteAttributesSheet.h"
#include "Views/Panels/Media/SourceMonitor/ORYNSourceMonitorPanel.h"
#include "Views/Panels/Media/WaveformTrimmer/ORYNWaveformTrimmerPanel.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Gives the panel tests the icon theme and a fake scheduler. Each test builds its own store, since
// the projects differ.
class MediaEditingPanels : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
    }
    // Puts a clip "c1" at frame 0 that shows the asset from in to out, followed by a 60-frame clip
    // "c2" without an asset. With 20 and 70, "c1" is 50 frames long, "c2" starts at 50 and the
    // timeline ends at 110. The source frames count at the timeline's rate, not the asset's.
    std::unique_ptr<EditorStore> storeWithAsset(const MediaAsset& asset, qint64 in, qint64 out)
    {
        Clip c = clip(u"c1"_s, 0, out - in);
        c.assetId = asset.id;
        c.sourceInFrame = in;
        c.sourceOutFrame = out;
        Project p = project({timeline(u"T"_s, {c, clip(u"c2"_s, out - in, 60)})});
        p.mediaAssets = {asset};
        return makeStore(p);
    }
    // Widgets dropped with deleteLater() are not removed by processEvents() when no event loop is
    // running, so their deletion is sent explicitly. Otherwise findChild() could still return a
    // button that has been replaced.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    FakeScheduler clock;
};

TEST_F(MediaEditingPanels, SourceMonitorShowsTheLoadedAssetAndItsMarks)
{
    MediaFixtures fixtures(fixtureCacheDir());
    MediaAsset asset;
    asset.id = u"A1"_s;
    asset.name = u"Interview"_s;
    // The pictures carry their own frame number, which decodeFrameIndex() reads back, so the tests
    // can tell exactly which frame is shown.
    asset.filePath = fixtures.indexedAtRate(u"25"_s, 90, 30);
    asset.frameRate = 25;
    asset.durationFrames = 90;
    auto store = storeWithAsset(asset, 20, 70);
    QList<std::pair<qint64, qint64>> inserted;
    // The program side draws the timeline's build at the session's playhead.
    PlaybackEngine engine(clock);
    engine.configure(30, store->currentTimeline()->durationFrames);
    TimelinePlayerCache pictures;
    pictures.rebuild(*store->currentTimeline(), store->mediaAssets(), 0);
    // The build of the timeline finishes in the background, so the test waits for a player item
    // before the monitor draws from it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pictures.playerItem() != nullptr; }, 600'000));
    auto model = std::make_unique<SourceMonitorModel>(*store, clock, &engine, &pictures);
    // The insert callback records the range it is given, which is compared after the click on the
    // insert button.
    model->setCallbacks([&](const MediaAsset&, qint64 in, qint64 out) { inserted.append({in, out}); }, {});
    ORYNSourceMonitorPanel panel(std::move(model));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.model().programPicture().isNull(); }, 600'000));
    // Source frame 20 of the 30 fps timeline is 2/3 s into the clip: the asset's frame 17.
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(panel.model().programPicture()), 17);
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"sourceLoadSelection"_s)->isEnabled());
    // The panel is not shown as a window here, so isVisibleTo() asks whether the button would be
    // visible if the panel were.
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"sourceInsert"_s)->isVisibleTo(&panel));
    renderToGallery(&panel, u"source-monitor-empty"_s);

    store->setSelectedClipIDs({u"c1"_s});
    panel.syncNow();
    panel.findChild<QPushButton*>(u"sourceLoadSelection"_s)->click();
    // Loading the clip starts at its in point, converted to the asset's own rate: 20 / 30 × 25 =
    // 16.7, rounded to 17.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.model().shownSourceFrame() == 17; }, 600'000));
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(panel.model().sourcePicture()), 17) << "the frame the program shows";
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"sourceTimecode"_s)->text(), u"00:00:00:17"_s);
    renderToGallery(&panel, u"source-monitor-loaded"_s);

    // I and O reach the panel only while focus is inside it.
    panel.model().sourceStepForward();
    panel.findChild<QWidget*>(u"sourcePicture"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O);
    // The step forward went from 17 to 18, and O marks the frame the playhead is on.
    EXPECT_EQ(panel.model().sourceOutFrame(), 18);
    QLineEdit elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    elsewhere.setFocus();
    // Without this the next key could go to the panel and the check would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), &elsewhere);
    QTest::keyClick(&elsewhere, Qt::Key_I);
    EXPECT_EQ(elsewhere.text(), u"i"_s) << "the key went where the focus is";
    EXPECT_EQ(panel.model().sourceInFrame(), 17);
    panel.findChild<QPushButton*>(u"sourceInsert"_s)->click();
    EXPECT_EQ(inserted, (QList<std::pair<qint64, qint64>>{{17, 18}}));

    panel.findChild<QPushButton*>(u"sourceMonitorSides"_s)->click();
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QPushButton*>(u"sourceMonitorSides"_s)->text(), u"Program Only"_s);
    renderToGallery(&panel, u"source-monitor-program-only"_s);
    panel.dragSplit(-10, 500);
    // A position of -10 in a width of 500 is below the allowed range, so the split stops at a
    // quarter; 1000 would be twice the width and stops at three quarters.
    EXPECT_DOUBLE_EQ(panel.splitFraction(), 0.25);
    panel.dragSplit(1000, 500);
    EXPECT_DOUBLE_EQ(panel.splitFraction(), 0.75);
}

TEST_F(MediaEditingPanels, AuditionPanelShowsEmptyAndTwoGroups)
{
    Clip a = clip(u"a"_s, 0, 60);
    a.assetId = u"ASSET-AAAAAAAAAAAA"_s;
    Clip b = clip(u"b"_s, 60, 60);
    b.assetId = u"ASSET-B"_s;
    auto store = makeStore(project({timeline(u"T"_s, {a, b})}));
    ORYNAuditionPanel panel(std::make_unique<AuditionPanelModel>(*store, clock));
    EXPECT_EQ(panel.findChild<QLabel*>(u"auditionCount"_s)->text(), u"0 groups"_s);
    // The button does not exist at all until a clip is selected, so the pointer itself is tested.
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"auditionCreate"_s));
    renderToGallery(&panel, u"audition-empty"_s);

    store->setSelectedClipIDs({u"a"_s});
    panel.syncNow();
    settle();
    // One group is made through the panel and the next directly in the store, so the count also
    // covers a change the panel did not make itself.
    panel.findChild<QPushButton*>(u"auditionCreate"_s)->click();
    store->createAuditionGroup(u"b"_s, {u"TAKE-2"_s, u"TAKE-3"_s});
    panel.syncNow();
    settle();
    EXPECT_EQ(panel.findChild<QLabel*>(u"auditionCount"_s)->text(), u"2 groups"_s);
    EXPECT_TRUE(panel.findChild<QWidget*>(u"auditionPicker"_s));
    renderToGallery(&panel, u"audition-two-groups"_s);
    panel.findChild<QPushButton*>(u"auditionFinalize"_s)->click();
    panel.syncNow();
    settle();
    // The button is looked up by name again after the settle, because a sync may have replaced it.
    EXPECT_EQ(panel.findChild<QPushButton*>(u"auditionFinalize"_s)->text(), u"Done"_s);
    // "Done" lasts for a fixed time on the fake scheduler, after which the button goes back to its
    // first label.
    clock.advance(AuditionPanelModel::kDoneMs);
    panel.syncNow();
    settle();
    EXPECT_EQ(panel.findChild<QPushButton*>(u"auditionFinalize"_s)->text(), u"Finalize"_s);
}

// A row is enabled by what the copied clip holds, and its check mark is a separate flag. An
// attribute is pasted when both agree.
TEST_F(MediaEditingPanels, PasteSheetRowsFollowTheCopiedClip)
{
    auto store = makeStore(project({timeline(u"T"_s, {clip(u"a"_s, 0, 60), clip(u"b"_s, 60, 60)})}));
    Clip source = clip(u"graded"_s, 0, 10);
    source.name = u"Graded shot"_s;
    Effect grade;
    grade.id = u"g"_s;
    grade.type = EffectTypeName::colorGrade;
    source.editDetails().effects.append(grade);
    source.editDetails().speed = 2.0;
    // The clipboard is filled before the sheet is built, since the subtitle and rows are checked
    // without a sync in between.
    AttributeClipboard::of(*store).set(ClipAttributesCopy::of(source));
    store->setSelectedClipIDs({u"a"_s, u"b"_s});
    QList<PasteAttributeSelection> pasted;
    ORYNPasteAttributesSheet sheet(*store, {[&](const PasteAttributeSelection& s) { pasted.append(s); }, {}});
    EXPECT_EQ(sheet.findChild<QLabel*>(u"pasteSubtitle"_s)->text(), u"From: \"Graded shot\" → 2 clips"_s);
    const auto row = [&](int i) { return sheet.findChild<QCheckBox*>(u"pasteRow%1"_s.arg(i)); };
    // The clip does hold an effect, but a colour grade counts for its own row and not for the
    // plain effects.
    EXPECT_FALSE(row(0)->isEnabled()) << "no plain effects were copied";
    EXPECT_TRUE(row(1)->isEnabled());
    EXPECT_FALSE(row(2)->isEnabled()) << "the clipboard holds no transform";
    EXPECT_TRUE(row(0)->isChecked()) << "a disabled row still shows its flag";
    renderToGallery(&sheet, u"paste-attributes"_s);
    sheet.findChild<QPushButton*>(u"pastePaste"_s)->click();
    ASSERT_EQ(pasted.size(), 1);
    // Row 0 is checked but disabled, so its flag is dropped from the selection handed to the
    // callback.
    EXPECT_FALSE(pasted[0].effects);
    EXPECT_FALSE(pasted[0].transform);
    EXPECT_TRUE(pasted[0].colorGrade);
    EXPECT_TRUE(pasted[0].speed);
    sheet.findChild<QPushButton*>(u"pasteDeselectAll"_s)->click();
    sheet.syncNow();
    EXPECT_FALSE(row(1)->isChecked());
    row(3)->click();
    // The choice is kept in the store's clipboard and not in the sheet, and a row can be turned on
    // though all were just deselected.
    EXPECT_TRUE(AttributeClipboard::of(*store).selection().audio);
}

TEST_F(MediaEditingPanels, WaveformTrimmerShowsLoadingThenTheWaveformWithSilences)
{
    MediaFixtures fixtures(fixtureCacheDir());
    // A 440 Hz tone that falls silent from 1 to 2.3 s and from 3.5 to 3.8 s, which gives the
    // trimmer one long and one short gap.
    const QString tone = u"0.5*sin(2*PI*440*t)*(1-between(t,1,2.3))*(1-between(t,3.5,3.8))"_s;
    MediaAsset asset;
    asset.id = u"W"_s;
    asset.name = u"Voice take"_s;
    asset.filePath = fixtures.expressionWav(u"tone_gap_tone"_s, tone + u'|' + tone, 5.0);
    // Declared before the models that load through it, so it outlives them.
    JobRegistry jobs;
    {
        // Five minutes of sound take a moment to read: the panel is drawn meanwhile.
        MediaAsset longer = asset;
        longer.filePath = fixtures.longAacTone(300);
        ORYNWaveformTrimmerPanel loading(std::make_unique<WaveformTrimmerModel>(longer, 0, 300, 30, -40, jobs));
        EXPECT_TRUE(loading.model().isLoading());
        renderToGallery(&loading, u"waveform-trimmer-loading"_s);
    }
    auto model = std::make_unique<WaveformTrimmerModel>(asset, 0.5, 4.5, 30, -40, jobs);
    // The panel takes ownership of the model, so this pointer is good for as long as the panel
    // lives.
    WaveformTrimmerModel* raw = model.get();
    ORYNWaveformTrimmerPanel panel(std::move(model));
    EXPECT_TRUE(raw->isLoading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !raw->isLoading(); }, 600'000));
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"trimmerIn"_s)->text(), u"0:00.50"_s);
    // From 0.5 to 4.5 s is 4 s, which the label shows with hundredths.
    EXPECT_EQ(panel.findChild<QLabel*>(u"trimmerDuration"_s)->text(), u"Duration: 0:04.00"_s);
    EXPECT_FALSE(panel.findChild<QLabel*>(u"trimmerOffline"_s)->isVisible());
    renderToGallery(&panel, u"waveform-trimmer-silences"_s);
    // Its actions end the panel; the room it has beyond its rows lies above them.
    const QWidget* actions = panel.findChild<QWidget*>(u"panelActionBar"_s);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->geometry().bottom(), panel.rect().bottom());
    EXPECT_EQ(actions->findChild<QPushButton*>(u"trimmerApply"_s)->isVisible(), true);
    // A click moves the trimmer's own playhead; "Reset" gives the whole file.
    QWidget* canvas = panel.canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, 50));
    // The middle of the canvas is half of the whole 5 s file, not of the trimmed part; the
    // tolerance allows for the width of a pixel.
    EXPECT_NEAR(raw->playheadSeconds(), 2.5, 0.05);
    panel.findChild<QPushButton*>(u"trimmerReset"_s)->click();
    // The out point goes from 4.5 back to the end of the file at 5 s.
    EXPECT_DOUBLE_EQ(raw->waveData()->outPoint, 5.0);
}

} // namespace
} // namespace oryn::test
