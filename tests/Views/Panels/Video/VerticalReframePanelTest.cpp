/*
 * Drives the vertical reframe panel through its widgets and its store, and checks both what it
 * shows and what it commits. A change goes to the commit callback, which in the undo test writes
 * it to the editor store as a clip effect, where the undo steps and parameters are read back. An
 * analysis runs as a job and reports through the store's changed signal, so its test waits on that
 * signal and calls syncNow() before reading widgets. Window rectangles are fractions of the
 * picture, from 0 to 1.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/Video/VerticalReframeStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/VerticalReframe/ORYNVerticalReframePanel.h"
#include "Views/Panels/Video/VerticalReframe/VerticalReframeEffectWriter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using test::MediaFixtures;

// Adds the theme, the picture folder and a job registry to the store fixture. TearDown stops the
// jobs before the base fixture goes.
class VerticalReframePanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        jobs.shutdown();
        test::StoreTest::TearDown();
    }

    /// A still face on a grey ground of 640 × 360, left of the middle (its picture
    /// spans x 40…440); one second.
    QString faceClip()
    {
        return fixtures.make(QStringLiteral("reframe_panel_face_v2.mp4"), [](const QString& path) {
            // The crop takes a 533 × 300 part of the second input, scaled to 400 × 225 and laid at
            // (40, 70), so it ends at x 440 and y 295. One frame is kept and looped without end to
            // hold the face still; shortest=1 stops the result with the grey ground, after 30
            // frames.
            return MediaFixtures::ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 "color=c=0x303438:s=640x360:r=30:d=1",
                 "-ss",
                 "3",
                 "-i",
                 QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi"),
                 "-filter_complex",
                 "[1]crop=533:300:72:158,scale=400:225,trim=end_frame=1,loop=loop=-1:size=1,setpts=N/30/TB[f];"
                 "[0][f]overlay=x=40:y=70:shortest=1",
                 "-frames:v",
                 "30",
                 "-c:v",
                 "libx264",
                 "-preset",
                 "veryfast",
                 "-crf",
                 "16",
                 "-pix_fmt",
                 "yuv420p",
                 path});
        });
    }
    // Saves the panel as it stands, so a test can call it again after a change of state. Rows just
    // shown get their places from the delivered layout requests.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    void waitForAnalysis(VerticalReframeStore& store)
    {
        // Returns at once when no analysis runs. A changed signal need not be the last one, so the
        // state is asked again after each; the limit of 600 000 ms, ten minutes, holds for each
        // signal and not for the whole analysis.
        QSignalSpy changed(&store, &VerticalReframeStore::changed);
        while (store.isAnalyzing())
            ASSERT_TRUE(changed.wait(600'000));
    }
    template <class W>
    W* child(QWidget& panel, const char* name)
    {
        // Name and type must both match, otherwise the result is null; renaming a widget in the
        // panel means changing the name here too.
        return panel.findChild<W*>(QString::fromLatin1(name));
    }
    QAbstractButton* card(QWidget& panel, TargetAspect aspect)
    {
        // The cards share one object name and are told apart by position, so their order in the
        // panel must be that of the TargetAspect values.
        return panel.findChildren<QAbstractButton*>(QStringLiteral("aspectCard")).at(int(aspect));
    }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    QString out;
};

// The window is the one the effect draws for the clip's real shape: a 9:16 window
// is narrower in a 16:9 picture than in a 4:3 one; a custom ratio of height 0 stays
// finite and drawable.
TEST_F(VerticalReframePanel, ThePreviewWindowFollowsTheClipsShapeAndStaysFinite)
{
    struct Case {
        const char* what;
        TargetAspect aspect;
        double customWidth;
        double customHeight;
        double pictureAspect;
        double width;
        double x;
    };
    // A target narrower than the picture gets its ratio over the picture's as width: 9/16 over
    // 16/9 is 0.31640625, and centring leaves (1 − 0.31640625) / 2 = 0.341796875 on the left. In a
    // 4:3 picture the same target gives 0.421875. A target as wide as the picture keeps the width
    // 1.
    const Case cases[] = {
        {"1:1 of 16:9", TargetAspect::square11, 9, 16, 16.0 / 9, 0.5625, 0.21875},
        {"9:16 of 16:9", TargetAspect::vertical916, 9, 16, 16.0 / 9, 0.31640625, 0.341796875},
        {"9:16 of 4:3", TargetAspect::vertical916, 9, 16, 4.0 / 3, 0.421875, 0.2890625},
        {"9:16 of 9:16: the whole picture", TargetAspect::vertical916, 9, 16, 9.0 / 16, 1, 0},
        {"16:9 of 16:9: no crop", TargetAspect::wide169, 9, 16, 16.0 / 9, 1, 0},
        {"custom with height 0: as 9:16", TargetAspect::custom, 9, 0, 16.0 / 9, 0.31640625, 0.341796875},
    };
    for (const Case& c : cases) {
        ReframeSettings s;
        s.aspect = c.aspect;
        s.customWidth = c.customWidth;
        s.customHeight = c.customHeight;
        int commits = 0;
        // A new panel per row, so the count holds only what opening it commits. It has no clip;
        // the shape comes from the ratio passed beside it.
        ORYNVerticalReframePanel panel(jobs, s, std::nullopt, c.pictureAspect,
                                       [&](const ReframeSettings&) { ++commits; });
        const QRectF w = panel.reframeStore().previewCropRect();
        EXPECT_NEAR(w.width(), c.width, 1e-9) << c.what;
        EXPECT_NEAR(w.x(), c.x, 1e-9) << c.what;
        EXPECT_TRUE(std::isfinite(w.y()) && std::isfinite(w.height())) << c.what;
        EXPECT_EQ(commits, 0) << c.what << ": opening commits nothing";
    }
}

// One panel goes through all the steps and the commit count is carried along, so a step put in
// between shifts the numbers after it.
TEST_F(VerticalReframePanel, EveryChangeIsCommittedAndADragIsOneUndoStep)
{
    std::unique_ptr<EditorStore> store =
        makeStore(test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("c1"), 0, 30)})}));
    QStringList closed;
    QStringList statuses;
    const PanelApplyContext context{*store, QStringLiteral("c1"),
                                    [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                    [&](const QString& f) { closed.append(f); }};
    QList<ReframeSettings> commits;
    ORYNVerticalReframePanel panel(jobs, {}, std::nullopt, 16.0 / 9, [&](const ReframeSettings& s) {
        commits.append(s);
        VerticalReframeEffectWriter::write(context, s);
    });
    panel.syncNow();
    // Off: only the aspect and the preview; no clip, so nothing to analyse.
    EXPECT_FALSE(child<QWidget>(panel, "horizontalBiasValue")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QWidget>(panel, "customWidth")->isVisibleTo(&panel));
    render(&panel, QStringLiteral("vertical-reframe-off"));
    child<QAbstractButton>(panel, "enabledSwitch")->click();
    panel.syncNow();
    ASSERT_EQ(commits.size(), 1);
    EXPECT_TRUE(commits.back().enabled);
    EXPECT_TRUE(child<QWidget>(panel, "horizontalBiasValue")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, "analyzeButton")->isEnabled());
    EXPECT_EQ(child<QPushButton>(panel, "analyzeButton")->text(), QStringLiteral("Analyze & Auto-Crop"));
    EXPECT_EQ(statuses.back(), QStringLiteral("Reframe '9:16 Vertical' applied."));

    // The selected card again commits nothing; another one does.
    card(panel, TargetAspect::vertical916)->click();
    EXPECT_EQ(commits.size(), 1);
    card(panel, TargetAspect::custom)->click();
    panel.syncNow();
    ASSERT_EQ(commits.size(), 2);
    EXPECT_TRUE(child<QWidget>(panel, "customWidth")->isVisibleTo(&panel));
    render(&panel, QStringLiteral("vertical-reframe-custom"));
    // A text that is not a number changes nothing; 21 : 9 is taken.
    auto* width = child<QLineEdit>(panel, "customWidth");
    width->setText(QStringLiteral("abc"));
    // setText() does not send editingFinished, which a user causes with Return or by leaving the
    // field, so the test sends it by hand.
    Q_EMIT width->editingFinished();
    EXPECT_EQ(commits.size(), 2);
    width->setText(QStringLiteral("21"));
    Q_EMIT width->editingFinished();
    auto* height = child<QLineEdit>(panel, "customHeight");
    height->setText(QStringLiteral("9"));
    Q_EMIT height->editingFinished();
    // Two more than before: the width and the height each commit on their own.
    ASSERT_EQ(commits.size(), 4);
    EXPECT_EQ(commits.back().customWidth, 21);
    EXPECT_EQ(commits.back().customHeight, 9);
    // Wider than the picture: the full width, the height cut to 16:9 over 21:9.
    EXPECT_NEAR(panel.reframeStore().previewCropRect().width(), 1, 1e-9);
    EXPECT_NEAR(panel.reframeStore().previewCropRect().height(), 16.0 / 21, 1e-9);
    // Another aspect keeps the custom terms.
    card(panel, TargetAspect::square11)->click();
    panel.syncNow();
    EXPECT_EQ(commits.back().customWidth, 21);
    EXPECT_FALSE(child<QWidget>(panel, "customWidth")->isVisibleTo(&panel));

    // A drag of the zoom slider: many commits, one undo step, the panel open.
    const qsizetype steps = store->undoStack().size();
    // The gesture brackets the commits: those between begin and end fold into one step. The slider
    // itself is not moved; the values go straight to the panel's store.
    store->beginGesture();
    for (double zoom : {1.1, 1.2, 1.35, 1.5}) {
        // Starts from the present settings, so the square aspect chosen above survives and is
        // found in the effect below.
        ReframeSettings s = panel.reframeStore().settings();
        s.zoom = zoom;
        panel.reframeStore().setSettings(s);
    }
    store->endGesture();
    panel.syncNow();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().back()->name(), QStringLiteral("Vertical Reframe"));
    EXPECT_EQ(child<QLabel>(panel, "zoomValue")->text(), QStringLiteral("1.50"));
    EXPECT_TRUE(closed.isEmpty());
    // A copy of the clip, so that the reference to its effect stays valid below.
    const Clip clip = store->currentTimeline()->primaryStoryline.front();
    // One effect after all those writes: a commit replaces the clip's reframe effect instead of
    // adding another.
    ASSERT_EQ(clip.details().effects.size(), 1);
    const Effect& effect = clip.details().effects.front();
    EXPECT_EQ(effect.type, EffectTypeName::verticalReframe);
    EXPECT_EQ(effect.parameters.value(QStringLiteral("aspect")), CodableValue(QStringLiteral("1:1 Square")));
    // The settings are also stored as JSON text, next to parameters such as the aspect; reading
    // that text back has to give the panel's state.
    const CodableValue text = effect.parameters.value(QStringLiteral("settingsJSON"));
    ASSERT_TRUE(text.asString());
    EXPECT_EQ(ReframeSettings::fromJson(text.asString()->toUtf8()), panel.reframeStore().settings());
}

// First a clip with a face, then a path that does not exist. Both analyses end as complete; they
// differ in the subjects found and in the failure text.
TEST_F(VerticalReframePanel, AnalysisFindsTheFaceAndAnUnreadableClipSaysSo)
{
    const QString movie = faceClip();
    ASSERT_FALSE(movie.isEmpty());
    ClipAnalysisSource clip;
    clip.filePath = movie;
    clip.durationSeconds = 1.0;
    ReframeSettings on;
    on.enabled = true;
    int commits = 0;
    ORYNVerticalReframePanel panel(jobs, on, clip, 16.0 / 9, [&](const ReframeSettings&) { ++commits; });
    panel.syncNow();
    render(&panel, QStringLiteral("vertical-reframe-before"));
    panel.analyze();
    panel.syncNow();
    EXPECT_TRUE(child<QLabel>(panel, "analyzingText")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, "analyzeButton")->isEnabled());
    waitForAnalysis(panel.reframeStore());
    panel.syncNow();
    const VerticalReframeStore& store = panel.reframeStore();
    EXPECT_TRUE(store.analysisComplete());
    EXPECT_EQ(commits, 0) << "an analysis changes no setting";
    // At least one: the detector may find more, and front() below needs one.
    ASSERT_GE(store.detectedFaceCount(), 1);
    EXPECT_EQ(store.detectedSubjectRects().size(), store.detectedFaceCount());
    // The face lies in the patch, x 40…440 of 640: the window holds its centre.
    const QRectF face = store.detectedSubjectRects().front();
    EXPECT_GT(face.center().x(), 40.0 / 640);
    EXPECT_LT(face.center().x(), 440.0 / 640);
    const QRectF window = store.previewCropRect();
    // The analysis moves the window but keeps its size, still that of 9:16 in 16:9. Its left edge
    // must not pass the picture's, however far left the face is.
    EXPECT_NEAR(window.width(), 0.31640625, 1e-9);
    EXPECT_LE(window.left(), face.center().x());
    EXPECT_GE(window.right(), face.center().x());
    EXPECT_GE(window.left(), 0);
    EXPECT_EQ(child<QPushButton>(panel, "analyzeButton")->text(), QStringLiteral("Re-Analyze Clip"));
    EXPECT_FALSE(child<QLabel>(panel, "failureText")->isVisibleTo(&panel));
    render(&panel, QStringLiteral("vertical-reframe-after"));
    // Scrolled after a render, because the bar's maximum is known only once the content has been
    // laid out.
    QScrollBar* scroll = panel.findChild<QScrollArea*>()->verticalScrollBar();
    scroll->setValue(scroll->maximum());
    render(&panel, QStringLiteral("vertical-reframe-after-end"));

    ClipAnalysisSource gone = clip;
    gone.filePath = QStringLiteral("/nonexistent/clip.mov");
    ORYNVerticalReframePanel failing(jobs, on, gone, 16.0 / 9, {});
    failing.analyze();
    waitForAnalysis(failing.reframeStore());
    failing.syncNow();
    EXPECT_EQ(child<QLabel>(failing, "failureText")->text(), QStringLiteral("Could not read this clip's pictures."));
    EXPECT_EQ(failing.reframeStore().detectedFaceCount(), 0);
    EXPECT_TRUE(failing.reframeStore().detectedSubjectRects().isEmpty());
    EXPECT_TRUE(failing.reframeStore().analysisComplete());
    // With no subject the window is centred: (1 − 0.31640625) / 2.
    EXPECT_NEAR(failing.reframeStore().previewCropRect().x(), 0.341796875, 1e-9) << "the window from the bias";
}

// What the preview lists: every face, else the first three salient regions.
TEST_F(VerticalReframePanel, FacesWinElseAtMostThreeRegionsAreShown)
{
    // Equal rectangles count one by one: five of them give three, so the limit cuts the list and
    // duplicates are not merged. Regions do not fill up a list of faces: two faces and five
    // regions give two.
    const QRectF r(0.1, 0.1, 0.1, 0.1);
    EXPECT_EQ(VerticalReframeStore::shownSubjects({r, r.translated(0.2, 0)}, {r, r, r, r, r}).size(), 2);
    EXPECT_EQ(VerticalReframeStore::shownSubjects({}, {r, r, r, r, r}).size(), 3);
    EXPECT_EQ(VerticalReframeStore::shownSubjects({}, {r, r}).size(), 2);
    EXPECT_TRUE(VerticalReframeStore::shownSubjects({}, {}).isEmpty());
}

} // namespace
} // namespace oryn
