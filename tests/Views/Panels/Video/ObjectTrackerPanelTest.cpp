#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/Video/TrackingTargetJson.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/ObjectTrackerStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Core/Store/Video/TrackerClipFrames.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/ObjectTracker/ORYNObjectTrackerPanel.h"
#include "Views/Panels/Video/ObjectTracker/ObjectTrackerEffectWriter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

class ObjectTrackerPanel : public test::StoreTest {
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

    /// A white 64 × 54 square on a dark ground of 320 × 180, its left edge at
    /// 56 + 40·t pixels (t in seconds), its top at 54: at one second it lies under
    /// the box a new target starts with. Three seconds at 30 frames a second.
    QString movingSquare()
    {
        return fixtures.make(QStringLiteral("tracker_panel_square_v1.mp4"), [](const QString& path) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x203040:s=320x180:r=30:d=3", "-f", "lavfi",
                                          "-i", "color=c=white:s=64x54:r=30:d=3", "-filter_complex",
                                          "[1]drawbox=x=16:y=14:w=32:h=26:color=red:t=fill[b];"
                                          "[0][b]overlay=x='56+40*t':y=54:shortest=1",
                                          "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt", "yuv420p",
                                          path});
        });
    }

    /// One video clip "c1" at timeline frame 60, showing source frames 15…74.
    std::unique_ptr<EditorStore> storeWithClip(const std::optional<QString>& media, double speed = 1,
                                               double mediaRate = 30)
    {
        Clip c = test::clip(QStringLiteral("c1"), 60, 60);
        c.sourceInFrame = 15;
        c.sourceOutFrame = 75;
        c.editDetails().speed = speed;
        Project p = test::project({test::timeline(QStringLiteral("T1"), {c})});
        if (media) {
            MediaAsset asset;
            asset.id = QStringLiteral("a1");
            asset.filePath = *media;
            asset.frameRate = mediaRate;
            asset.durationFrames = qint64(3 * mediaRate);
            p.mediaAssets.append(asset);
            p.timelines.front().primaryStoryline.front().assetId = asset.id;
        }
        auto store = makeStore(p);
        store->setSelectedClipIDs({QStringLiteral("c1")});
        return store;
    }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    void waitForRun(ObjectTrackerStore& tracker)
    {
        QSignalSpy changed(&tracker, &ObjectTrackerStore::changed);
        while (tracker.isTracking())
            ASSERT_TRUE(changed.wait(600'000));
    }
    template <class W>
    W* child(QWidget& panel, const char* name)
    {
        return panel.findChild<W*>(QString::fromLatin1(name));
    }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs;
    QString out;
};

// Timeline frames become frames of the media file through the clip's start, its
// source in point and its speed, held inside the clip; a run covers the rest of it.
TEST_F(ObjectTrackerPanel, PlayheadFramesBecomeTheMediaFramesTheClipShows)
{
    struct Case {
        const char* what;
        double speed;
        double mediaRate;
        qint64 playhead;
        qint64 mediaFrame;
        qint64 framesLeft;
    };
    const Case cases[] = {
        {"a second into the clip", 1, 30, 75, 30, 45},
        {"before the clip: its first frame", 1, 30, 10, 15, 60},
        {"past the clip: its last frame", 1, 30, 500, 74, 1},
        {"media at twice the timeline's rate: the picture the viewer shows", 1, 60, 75, 61, 89},
        {"played at double speed, held at the media's end", 2, 30, 70, 35, 55},
    };
    for (const Case& c : cases) {
        auto store = storeWithClip(fixtures.textFile(QStringLiteral("tracker-frames.mov"), "x"), c.speed, c.mediaRate);
        const std::optional<TrackerClipFrames> frames = TrackerClipFrames::of(*store);
        ASSERT_TRUE(frames) << c.what;
        EXPECT_TRUE(frames->mediaPath) << c.what;
        const qint64 at = frames->mediaFrameAt(c.playhead);
        EXPECT_EQ(at, c.mediaFrame) << c.what;
        EXPECT_EQ(frames->framesFrom(at), c.framesLeft) << c.what;
    }
    // A clip whose file is gone has no media to track.
    auto gone = storeWithClip(QStringLiteral("/nonexistent/clip.mov"));
    EXPECT_FALSE(TrackerClipFrames::of(*gone)->mediaPath);
}

TEST_F(ObjectTrackerPanel, TracksTheSquareFromThePlayheadAndAppliesEveryTargetAsOneStep)
{
    const QString movie = movingSquare();
    ASSERT_FALSE(movie.isEmpty());
    auto store = storeWithClip(movie);
    store->seek(75); // a second into the clip: media frame 30
    QStringList closed;
    const PanelApplyContext context{*store, QStringLiteral("c1"), {}, [&](const QString& f) { closed.append(f); }};
    ORYNObjectTrackerPanel panel(
        jobs, *store, TrackerClipFrames::of(*store),
        [&](const QList<TrackingTarget>& targets) { ObjectTrackerEffectWriter::write(context, targets); });
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(panel, "targetCount")->text(), QStringLiteral("0 targets"));
    EXPECT_FALSE(child<QWidget>(panel, "detailTitle")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, "trackButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(panel, "applyButton")->isEnabled());
    render(&panel, QStringLiteral("object-tracker-before"));

    // "+ Add" takes the field's text, empties it, selects the new target; again
    // with the field empty it is a second "Subject".
    child<QPushButton>(panel, "addButton")->click();
    panel.syncNow();
    EXPECT_TRUE(child<QLineEdit>(panel, "newTargetLabel")->text().isEmpty());
    child<QPushButton>(panel, "addButton")->click();
    panel.syncNow();
    ObjectTrackerStore& tracker = panel.trackerStore();
    ASSERT_EQ(tracker.targets().size(), 2);
    EXPECT_EQ(tracker.targets().at(1).label, QStringLiteral("Subject"));
    EXPECT_EQ(tracker.targets().at(0).currentFrame, 30) << "the playhead as a frame of the media file";
    EXPECT_EQ(child<QLabel>(panel, "targetCount")->text(), QStringLiteral("2 targets"));
    EXPECT_EQ(child<QLabel>(panel, "detailTitle")->text(), QStringLiteral("Overlay Mode — Subject"));
    EXPECT_FALSE(child<QWidget>(panel, "radiusValue")->isVisibleTo(&panel));

    // Mosaic shows the radius; Label hides it and keeps it.
    tracker.setOverlayMode(*tracker.selectedTargetID(), TrackingOverlayMode::mosaic);
    panel.syncNow();
    EXPECT_TRUE(child<QWidget>(panel, "radiusValue")->isVisibleTo(&panel));
    EXPECT_EQ(child<QLabel>(panel, "radiusValue")->text(), QStringLiteral("20px"));
    EXPECT_EQ(child<BoundMenuPicker>(panel, "overlayModePicker")->currentText(), QStringLiteral("Mosaic"));
    tracker.setBlurRadius(*tracker.selectedTargetID(), 80);
    tracker.setBlurRadius(*tracker.selectedTargetID(), std::nan(""));
    EXPECT_EQ(tracker.selectedTarget()->blurRadius, 50) << "held at the slider's end; NaN changes nothing";

    // Track the first target: the run covers the clip's rest, media frames 30…74.
    tracker.selectTarget(tracker.targets().at(0).id);
    tracker.setOverlayMode(*tracker.selectedTargetID(), TrackingOverlayMode::blur);
    child<QPushButton>(panel, "trackButton")->click();
    panel.syncNow();
    EXPECT_EQ(child<QPushButton>(panel, "trackButton")->text(), QStringLiteral("Tracking…"));
    EXPECT_FALSE(child<QPushButton>(panel, "trackButton")->isEnabled());
    waitForRun(tracker);
    panel.syncNow();
    const QList<TrackPoint> path = tracker.targets().at(0).paths;
    ASSERT_EQ(path.size(), 45);
    EXPECT_EQ(path.first().frame, 30);
    EXPECT_EQ(path.last().frame, 74);
    for (const TrackPoint& p : path) {
        const double truthX = (56 + 40.0 * double(p.frame) / 30 + 32) / 320;
        EXPECT_NEAR(p.box.center().x(), truthX, 0.02) << "frame " << p.frame;
        EXPECT_NEAR(p.box.center().y(), 81.0 / 180, 0.02) << "frame " << p.frame;
    }
    EXPECT_EQ(child<QLabel>(panel, "trackedCount")->text(), QStringLiteral("45 frames tracked"));
    EXPECT_TRUE(child<QWidget>(panel, "pathMinimap")->isVisibleTo(&panel));
    EXPECT_TRUE(child<QPushButton>(panel, "applyButton")->isEnabled());
    EXPECT_EQ(child<QPushButton>(panel, "trackButton")->text(), QStringLiteral("Track Selected"));
    render(&panel, QStringLiteral("object-tracker-after"));

    // "Apply All" hands both targets, the untracked one too, as one named step.
    const qsizetype steps = store->undoStack().size();
    child<QPushButton>(panel, "applyButton")->click();
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().back()->name(), QStringLiteral("Apply Object Tracking"));
    EXPECT_EQ(closed, QStringList{QStringLiteral("showObjectTrackerPanel")});
    const Clip clip = store->currentTimeline()->primaryStoryline.front();
    ASSERT_EQ(clip.details().effects.size(), 1);
    const CodableValue stored = clip.details().effects.front().parameters.value(QStringLiteral("tracking_targets"));
    ASSERT_TRUE(stored.asString());
    const auto targets = TrackingTargetJson::decode(stored.asString()->toUtf8());
    ASSERT_TRUE(targets);
    EXPECT_EQ(*targets, tracker.targets());
}

TEST_F(ObjectTrackerPanel, AClipWithoutMediaIsRefusedWithAMessageAndNothingTracked)
{
    auto store = storeWithClip(std::nullopt);
    ORYNObjectTrackerPanel panel(jobs, *store, TrackerClipFrames::of(*store), {});
    panel.addTarget();
    panel.trackSelected();
    waitForRun(panel.trackerStore());
    panel.syncNow();
    EXPECT_TRUE(panel.trackerStore().targets().front().paths.isEmpty());
    EXPECT_EQ(child<QLabel>(panel, "failureText")->text(), ObjectTrackerStore::noMediaMessage());
    EXPECT_TRUE(child<QLabel>(panel, "failureText")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, "applyButton")->isEnabled());
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("trackedCount")), nullptr);
    render(&panel, QStringLiteral("object-tracker-no-media"));

    // Removing the last target hides the detail and disables tracking.
    panel.trackerStore().removeTarget(panel.trackerStore().targets().front().id);
    panel.syncNow();
    EXPECT_FALSE(child<QWidget>(panel, "detailTitle")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(panel, "trackButton")->isEnabled());
}

// A file that gives no picture is said to be unreadable, never shown as a
// subject tracked through no frames.
TEST_F(ObjectTrackerPanel, AFileWithoutPicturesSaysSoAndTracksNothing)
{
    auto store = storeWithClip(fixtures.textFile(QStringLiteral("tracker-not-a-movie.mp4"), "hello"));
    ORYNObjectTrackerPanel panel(jobs, *store, TrackerClipFrames::of(*store), {});
    panel.addTarget();
    panel.trackSelected();
    waitForRun(panel.trackerStore());
    panel.syncNow();
    EXPECT_TRUE(panel.trackerStore().targets().front().paths.isEmpty());
    EXPECT_EQ(child<QLabel>(panel, "failureText")->text(), QStringLiteral("Could not read this clip's pictures."));
    EXPECT_FALSE(child<QPushButton>(panel, "applyButton")->isEnabled());
}

} // namespace
} // namespace oryn
