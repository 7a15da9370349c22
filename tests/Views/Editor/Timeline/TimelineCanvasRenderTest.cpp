#include "Core/Store/AnalysisResults.h"
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynDesktopLook.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "TimelineCanvas/ClipGeometry.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"
#include "Views/Editor/Timeline/TimelineMarkerEditor.h"

#include <QApplication>
#include <QDir>
#include <QSemaphore>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

MediaAsset asset(const QString& id, NLEMediaAssetType type, qint64 frames)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.type = type;
    a.filePath = QStringLiteral("/media/") + id + QStringLiteral(".mov");
    a.durationFrames = frames;
    a.frameRate = 30;
    return a;
}

Clip sourced(Clip c, const QString& assetID, qint64 in)
{
    c.assetId = assetID;
    c.sourceInFrame = in;
    c.sourceOutFrame = in + c.durationFrames;
    return c;
}

// Renders the canvas for review: a demanding edit at 1x and 2x, and a 100-clip
// timeline at three zoom levels, waveforms and filmstrips arriving from the caches.
class TimelineCanvasRender : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynDesktopLook::install();
        dir = buildDir() + QStringLiteral("/ui-gallery/timeline-canvas");
        QDir().mkpath(dir);
        thumbnails =
            std::make_unique<ThumbnailCache>([](const QUrl&) { return std::optional(syntheticFilmstrip(40)); });
        waveforms = std::make_unique<WaveformCache>(
            [](const QUrl& url) { return std::optional(syntheticWaveform(int(qHash(url.path()) % 7))); });
    }
    void TearDown() override
    {
        canvas.reset();
        store.reset();
        StoreTest::TearDown();
    }
    void open(Project p, double ppf, QSize size)
    {
        store = makeStore(std::move(p));
        store->viewState().setTimelinePixelsPerFrame(ppf);
        canvas = std::make_unique<TimelineCanvasView>(*store, thumbnails.get(), waveforms.get());
        canvas->resize(size);
        canvas->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    }
    /// Paints once so the canvas asks for media, then waits for the caches.
    void waitForMedia()
    {
        canvas->grab();
        QSignalSpy thumbs(thumbnails.get(), &ThumbnailCache::loadingChanged);
        QSignalSpy waves(waveforms.get(), &WaveformCache::loadingChanged);
        while (!thumbnails->loading().isEmpty())
            ASSERT_TRUE(thumbs.wait(600'000));
        while (!waveforms->loading().isEmpty())
            ASSERT_TRUE(waves.wait(600'000));
    }
    void save(const QString& name, qreal dpr)
    {
        ASSERT_TRUE(WidgetSnapshot::savePng(canvas.get(), dir + QLatin1Char('/') + name, dpr, ZODColor::bgDeep()));
    }

    QString dir;
    std::unique_ptr<ThumbnailCache> thumbnails;
    std::unique_ptr<WaveformCache> waveforms;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<TimelineCanvasView> canvas;
};

TEST_F(TimelineCanvasRender, EditWithConnectedClipsMarkersSelectionAndPlayhead)
{
    Clip a = sourced(clip(QStringLiteral("Interview wide"), 0, 180), QStringLiteral("cam-a"), 0);
    a.editDetails().semanticRole = QStringLiteral("dialogue");
    a.editDetails().audio.fadeInFrames = 12;
    a.editDetails().keywords = QList<QString>{QStringLiteral("interview"), QStringLiteral("hero")};
    a.editDetails().rating = 5;
    Clip b = sourced(clip(QStringLiteral("Interview close"), 180, 150), QStringLiteral("cam-b"), 300);
    b.editDetails().transitionOut = TransitionEffect{};
    b.editDetails().transitionOut->type = QStringLiteral("crossfade");
    b.editDetails().transitionOut->durationFrames = 20;
    Clip c = sourced(clip(QStringLiteral("Street b-roll"), 330, 120), QStringLiteral("cam-a"), 900);
    c.editDetails().speed = 0.5;
    c.editDetails().colorLabel = QStringLiteral("orange");
    c.editDetails().speedKeyframes = {SpeedKeyframe{}, SpeedKeyframe{}};
    c.editDetails().speedKeyframes[0].timelineOffset = 0;
    c.editDetails().speedKeyframes[0].velocity = 0.5;
    c.editDetails().speedKeyframes[1].timelineOffset = 80;
    c.editDetails().speedKeyframes[1].velocity = 1.0;
    Clip d = sourced(clip(QStringLiteral("Outro"), 470, 160), QStringLiteral("cam-b"), 60);
    d.editDetails().aiGenerated = true;
    d.editDetails().notes = QStringLiteral("Check the sky");
    d.editDetails().audioEditOffset = -6;
    Clip overlay = sourced(connected(QStringLiteral("Logo"), 60, 90, QStringLiteral("Interview wide")),
                           QStringLiteral("cam-b"), 10);
    Clip title = connected(QStringLiteral("Lower third"), 200, 100, QStringLiteral("Interview close"), 2);
    title.type = NLEClipType::title;
    title.id = QStringLiteral("Lower third");
    Clip voice = sourced(clip(QStringLiteral("Voice over"), 20, 300, NLEClipType::audio), QStringLiteral("vo"), 0);
    voice.layerIndex = -1;
    voice.editDetails().semanticRole = QStringLiteral("dialogue");
    voice.editDetails().audio.fadeOutFrames = 30;
    Clip music = sourced(clip(QStringLiteral("Score"), 0, 600, NLEClipType::audio), QStringLiteral("music"), 0);
    music.layerIndex = -2;
    music.editDetails().semanticRole = QStringLiteral("music");
    music.editDetails().audio.volume = 0.6;
    Timeline t = timeline(QStringLiteral("Edit"), {a, b, c, d}, {overlay, title, voice, music});
    for (const auto& [frame, name, colour] :
         QList<std::tuple<qint64, QString, QString>>{{90, QStringLiteral("Good take"), QStringLiteral("blue")},
                                                     {330, QStringLiteral("Act two"), QStringLiteral("yellow")},
                                                     {520, QString(), QStringLiteral("red")}}) {
        Marker m;
        m.id = name + QString::number(frame);
        m.frame = frame;
        m.name = name;
        m.color = colour;
        t.markers.append(m);
    }
    // The last storyline clip is a multicam clip showing its active angle.
    MulticamClipGroup group;
    group.id = QStringLiteral("G");
    MulticamAngle wide, close;
    wide.id = QStringLiteral("wide");
    wide.cameraLabel = QStringLiteral("CAM A");
    close.id = QStringLiteral("close");
    close.cameraLabel = QStringLiteral("CAM B");
    close.color = QStringLiteral("#e0a050");
    group.angles = {wide, close};
    group.activeAngleID = QStringLiteral("close");
    t.multicamGroups = {group};
    t.primaryStoryline[3].type = NLEClipType::multicam;
    t.primaryStoryline[3].editDetails().multicamGroupID = QStringLiteral("G");
    Project p = project({t});
    p.mediaAssets = {asset(QStringLiteral("cam-a"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-b"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("vo"), NLEMediaAssetType::audio, 900),
                     asset(QStringLiteral("music"), NLEMediaAssetType::audio, 1800)};
    open(p, 1.6, QSize(1100, 420));
    store->setSelectedClipIDs({QStringLiteral("Interview close"), QStringLiteral("Logo")});
    store->seek(250);
    store->viewState().setSkimmerFrame(400);
    ClipQualityReport good{QStringLiteral("Interview close"), ExposureFlag::normal, 0.9, 0.9};
    ClipQualityReport poor{QStringLiteral("Outro"), ExposureFlag::underExposed, 0.1, 0.2};
    store->analysis().setClipQualityReports({{good.id, good}, {poor.id, poor}});
    waitForMedia();
    save(QStringLiteral("edit-1x.png"), 1.0);
    save(QStringLiteral("edit-2x.png"), 2.0);
    EXPECT_EQ(thumbnails->cache().size(), 2);
    EXPECT_EQ(waveforms->cache().size(), 2);
}

// Caption clips read from a file are labelled with the words they show: their
// markup styles the picture and never shows as tags on the timeline.
TEST_F(TimelineCanvasRender, CaptionClipsAreLabelledWithTheirWordsNotTheirTags)
{
    const QList<CaptionCue> cues = CaptionFileParser::parseSRTCaptions(
        QStringLiteral("1\n00:00:01,000 --> 00:00:06,000\n<i>Italic line</i> and <b>bold</b>\n\n"
                       "2\n00:00:07,000 --> 00:00:12,000\n{\\an8}&lt;b&gt; stays text &amp; more\n"));
    ASSERT_EQ(cues.size(), 2);
    Timeline t = timeline(QStringLiteral("Edit"),
                          {sourced(clip(QStringLiteral("Interview"), 0, 450), QStringLiteral("cam-a"), 0)}, {});
    t.connectedClips = CaptionClipLayout::clips(cues, 30);
    ASSERT_EQ(t.connectedClips.size(), 2);
    EXPECT_EQ(t.connectedClips[0].name, QStringLiteral("Italic line and bold"));
    EXPECT_EQ(t.connectedClips[0].details().titleText, cues[0].text) << "the drawn text keeps its markup";
    EXPECT_EQ(t.connectedClips[1].name, QStringLiteral("<b> stays text & more"));
    Project p = project({t});
    p.mediaAssets = {asset(QStringLiteral("cam-a"), NLEMediaAssetType::video, 1800)};
    open(p, 2.0, QSize(1000, 300));
    waitForMedia();
    save(QStringLiteral("caption-labels-1x.png"), 1.0);
    save(QStringLiteral("caption-labels-2x.png"), 2.0);
}

// Each clip's picture is kept until what it draws changes; a filmstrip or a
// waveform that arrives after the first paint is such a change.
TEST_F(TimelineCanvasRender, MediaThatArrivesAfterTheFirstPaintIsDrawnIntoTheClips)
{
    const Clip a = sourced(clip(QStringLiteral("A"), 0, 120), QStringLiteral("cam-a"), 0);
    const Clip b = sourced(clip(QStringLiteral("B"), 120, 120), QStringLiteral("cam-b"), 0);
    Project p = project({timeline(QStringLiteral("T"), {a, b})});
    p.mediaAssets = {asset(QStringLiteral("cam-a"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-b"), NLEMediaAssetType::video, 1800)};
    open(p, 2.0, QSize(600, 300));
    const QImage bare = canvas->grab().toImage();
    waitForMedia();
    ASSERT_EQ(thumbnails->cache().size(), 2);
    const QImage withMedia = canvas->grab().toImage();
    EXPECT_NE(withMedia, bare);
    // Nothing else changed: the next paint draws the same.
    EXPECT_EQ(canvas->grab().toImage(), withMedia);
}

TEST_F(TimelineCanvasRender, HundredClipsAtThreeZoomLevels)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 100; ++i) {
        Clip v = sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 90, 90), QStringLiteral("cam-%1").arg(i % 3),
                         (i * 137) % 1500);
        if (i % 7 == 3)
            v.editDetails().colorLabel = QStringLiteral("green");
        storyline.append(v);
        Clip s = sourced(clip(QStringLiteral("Sound %1").arg(i + 1), i * 90 + 10, 70, NLEClipType::audio),
                         QStringLiteral("vo"), (i * 61) % 800);
        s.layerIndex = -1;
        s.editDetails().semanticRole = i % 2 ? QStringLiteral("dialogue") : QStringLiteral("sfx");
        connectedClips.append(s);
    }
    Project p = project({timeline(QStringLiteral("Hundred"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-2"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("vo"), NLEMediaAssetType::audio, 900)};
    open(p, 2.5, QSize(1000, 300));
    for (const auto& [ppf, name] : QList<std::pair<double, QString>>{{2.5, QStringLiteral("hundred-close")},
                                                                     {0.6, QStringLiteral("hundred-mid")},
                                                                     {0.12, QStringLiteral("hundred-far")}}) {
        store->viewState().setTimelinePixelsPerFrame(ppf);
        waitForMedia();
        save(name + QStringLiteral("-1x.png"), 1.0);
        save(name + QStringLiteral("-2x.png"), 2.0);
        EXPECT_GT(canvas->lastPaintedClipCount(), 0);
    }
    // After a ripple delete the later shots are drawn where they moved to.
    store->viewState().setTimelinePixelsPerFrame(2.5);
    store->viewState().setEditMode(TimelineEditMode::constrained);
    store->execute(std::make_shared<const DeleteClipCommand>(
        *store->currentTimeline(), QSet<QString>{QStringLiteral("Shot 2")}, TimelineEditMode::constrained));
    waitForMedia();
    save(QStringLiteral("hundred-after-delete-1x.png"), 1.0);
    save(QStringLiteral("hundred-after-delete-2x.png"), 2.0);
}

// A ripple that moves hundreds of clips is drawn exactly as a view opened on the
// result draws it: nothing of the old places stays, no picture is stale.
TEST_F(TimelineCanvasRender, ARippleOfHundredsOfClipsDrawsAsAFreshView)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 600; ++i) {
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30),
                                 QStringLiteral("cam-%1").arg(i % 2), (i * 37) % 900));
        if (i % 2 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    Project p = project({timeline(QStringLiteral("Long"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800)};
    open(p, 3.0, QSize(900, 300));
    waitForMedia();
    canvas->grab();
    store->viewState().setEditMode(TimelineEditMode::constrained);
    const Timeline now = *store->currentTimeline();
    store->execute(std::make_shared<const TrimClipCommand>(now, QStringLiteral("Shot 2"), TimelineTrimEdge::end,
                                                           now.primaryStoryline.at(1).timelineStartFrame + 12, true));
    ASSERT_EQ(store->currentTimeline()->primaryStoryline.at(2).timelineStartFrame, 42);
    const QImage edited = canvas->grab().toImage();

    TimelineCanvasView fresh(*store, thumbnails.get(), waveforms.get());
    fresh.resize(canvas->size());
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_EQ(fresh.grab().toImage(), edited);
}

// A canvas whose window grows and shrinks draws each size as a view opened at that
// size draws it, at 1x and 2x.
TEST_F(TimelineCanvasRender, AResizedViewDrawsAsAFreshViewOfThatSize)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 80; ++i) {
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30),
                                 QStringLiteral("cam-%1").arg(i % 2), (i * 37) % 900));
        if (i % 3 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    Project p = project({timeline(QStringLiteral("Sizes"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800)};
    open(p, 2.0, QSize(900, 320));
    waitForMedia();
    for (const QSize size : {QSize(900, 180), QSize(700, 460), QSize(900, 320)}) {
        SCOPED_TRACE(size.height());
        canvas->grab();
        canvas->resize(size);
        TimelineCanvasView fresh(*store, thumbnails.get(), waveforms.get());
        fresh.resize(size);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        for (const qreal dpr : {1.0, 2.0})
            EXPECT_EQ(WidgetSnapshot::render(&fresh, dpr), WidgetSnapshot::render(canvas.get(), dpr)) << dpr;
    }
    // A new zoom on the same clips lays the boxes out anew.
    store->viewState().setTimelinePixelsPerFrame(3.5);
    TimelineCanvasView zoomed(*store, thumbnails.get(), waveforms.get());
    zoomed.resize(canvas->size());
    zoomed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&zoomed));
    EXPECT_EQ(WidgetSnapshot::render(&zoomed, 1.0), WidgetSnapshot::render(canvas.get(), 1.0));
    save(QStringLiteral("resized-1x.png"), 1.0);
    save(QStringLiteral("resized-2x.png"), 2.0);
}

// Zoomed out on a long timeline every clip is in view at once: each picture is drawn
// once and then kept, even past the cache's usual size, and media arriving for
// clips too small to show it redraws none of them.
TEST_F(TimelineCanvasRender, ThousandsOfClipsInViewAreDrawnOnceAndKept)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 4500; ++i) {
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30),
                                 QStringLiteral("cam-%1").arg(i % 2), (i * 37) % 900));
        if (i % 4 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    Project p = project({timeline(QStringLiteral("Long"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800)};
    // 135,000 frames in 900 points: every clip is a 4-point box.
    open(p, 900.0 / 135'000, QSize(900, 300));
    // Shown once already: the window's first paint drew every picture.
    const QImage first = canvas->grab().toImage();
    ASSERT_GT(canvas->lastPaintedClipCount(), 4096 + 100);
    EXPECT_EQ(canvas->lastRedrawnPictureCount(), 0);
    const QImage again = canvas->grab().toImage();
    EXPECT_EQ(canvas->lastRedrawnPictureCount(), 0);
    EXPECT_EQ(again, first);

    // The boxes are too small for filmstrips, so the canvas asked for none: one
    // arrives all the same (another view asked for it).
    QSignalSpy arrived(thumbnails.get(), &ThumbnailCache::cacheChanged);
    thumbnails->load(QStringLiteral("cam-0"), QUrl::fromLocalFile(QStringLiteral("/media/cam-0.mov")));
    ASSERT_TRUE(arrived.wait(600'000));
    const QImage withMedia = canvas->grab().toImage();
    EXPECT_EQ(canvas->lastRedrawnPictureCount(), 0);
    EXPECT_EQ(withMedia, first);
    save(QStringLiteral("thousands-1x.png"), 1.0);
    save(QStringLiteral("thousands-2x.png"), 2.0);
}

// The view reads the project's clips where the store keeps them. Its walks over every
// clip after a layout must not take a copy of its own: the next look at the same
// clips (a restyle, the project's timeline selected anew) would then find other
// lists and lay them out again, which at 10,000 clips holds the window for
// milliseconds.
TEST_F(TimelineCanvasRender, ARestyleOfTheSameClipsKeepsTheirBoxes)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 300; ++i) {
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30), QStringLiteral("cam-0"), 0));
        if (i % 3 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    Project p = project({timeline(QStringLiteral("Long"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800)};
    open(p, 900.0 / 9'000, QSize(900, 300));
    const ClipBox* boxes = canvas->geometry().entries().constData();
    ASSERT_EQ(canvas->geometry().entries().size(), 400);

    TimelineCanvasAppearance look = canvas->appearance();
    look.showClipNames = !look.showClipNames;
    canvas->setAppearance(look);
    EXPECT_EQ(canvas->geometry().entries().constData(), boxes) << "the same clips were laid out again";
    look.showClipNames = !look.showClipNames;
    canvas->setAppearance(look);
    EXPECT_EQ(canvas->geometry().entries().constData(), boxes);
}

// Opening a project sets the view's timeline, its looks and its zoom, each a change
// of where the clips lie, before anything is drawn. A view changed so while hidden
// lays its clips out as they stand when it is first read: its boxes, what a point
// hits and its picture are a fresh view's of the last state, and reading again
// keeps the boxes laid out.
TEST_F(TimelineCanvasRender, ZoomAndLanesChangedBeforeTheFirstReadLayOutAsAFreshView)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 300; ++i) {
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30), QStringLiteral("cam-0"), 0));
        if (i % 3 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    Project p = project({timeline(QStringLiteral("Long"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800)};
    store = makeStore(std::move(p));
    store->viewState().setTimelinePixelsPerFrame(0.5);
    canvas = std::make_unique<TimelineCanvasView>(*store, thumbnails.get(), waveforms.get());
    canvas->resize(900, 300);
    store->viewState().setTimelinePixelsPerFrame(2.0);
    TimelineCanvasAppearance look = canvas->appearance();
    look.laneScale = 1.5;
    canvas->setAppearance(look);
    store->viewState().setTimelinePixelsPerFrame(3.0);

    TimelineCanvasView fresh(*store, thumbnails.get(), waveforms.get());
    fresh.setAppearance(look);
    fresh.resize(canvas->size());
    const auto boxes = [](const TimelineCanvasView& view) {
        QList<std::pair<QString, QRectF>> out;
        for (const ClipBox& box : view.geometry().entries())
            out.append({box.clipID, box.rect});
        return out;
    };
    ASSERT_EQ(canvas->geometry().entries().size(), 400);
    EXPECT_DOUBLE_EQ(canvas->geometry().pixelsPerFrame(), 3.0);
    EXPECT_EQ(boxes(*canvas), boxes(fresh));
    const ClipBox& tenth = canvas->geometry().entries().at(9);
    const auto hit = canvas->geometry().hitTest(tenth.rect.center());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->clipID, QStringLiteral("Shot 10"));
    const ClipBox* laidOut = canvas->geometry().entries().constData();
    EXPECT_EQ(canvas->geometry().entries().constData(), laidOut) << "a second read laid the clips out again";

    canvas->show();
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    // Both draw the same clips of the same asset: once its media is in, neither asks again.
    waitForMedia();
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_EQ(WidgetSnapshot::render(canvas.get(), dpr), WidgetSnapshot::render(&fresh, dpr)) << dpr;
}

// Zoomed out, clips of one look share a picture: a clip whose look changes (selected,
// its media gone, soloed others) is drawn with the picture of its new look, and the
// view draws as a view opened on the new state, at 1x and 2x.
TEST_F(TimelineCanvasRender, NarrowClipsOfManyLooksDrawAsAFreshView)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 1200; ++i) {
        Clip c = sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 24 + i % 9),
                         QStringLiteral("cam-%1").arg(i % 3), (i * 37) % 900);
        if (i % 5 == 1)
            c.editDetails().colorLabel = i % 2 ? QStringLiteral("orange") : QStringLiteral("purple");
        if (i % 7 == 2)
            c.editDetails().semanticRole = QStringLiteral("music");
        if (i % 11 == 3)
            c.disabled = true;
        if (i % 13 == 4)
            c.type = NLEClipType::title;
        storyline.append(c);
        if (i % 3 == 0)
            connectedClips.append(
                connected(QStringLiteral("Title %1").arg(i + 1), i * 30 + 5, 20, QStringLiteral("Shot %1").arg(i + 1)));
    }
    storyline[40].type = NLEClipType::gap;
    storyline[41].type = NLEClipType::adjustment;
    Project p = project({timeline(QStringLiteral("Looks"), storyline, connectedClips)});
    p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800),
                     asset(QStringLiteral("cam-2"), NLEMediaAssetType::video, 1800)};
    // Boxes of 4.8 to 6.4 points, about 200 in view.
    open(p, 0.2, QSize(900, 300));
    canvas->grab();
    ASSERT_GT(canvas->lastPaintedClipCount(), 150);
    // Hundreds of clips, a handful of pictures.
    EXPECT_LT(canvas->lastRedrawnPictureCount(), 60);
    auto fresh = [&] {
        auto view = std::make_unique<TimelineCanvasView>(*store, thumbnails.get(), waveforms.get());
        view->setAppearance(canvas->appearance());
        view->resize(canvas->size());
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    };
    auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        const auto view = fresh();
        for (const qreal dpr : {1.0, 2.0})
            EXPECT_EQ(WidgetSnapshot::render(view.get(), dpr), WidgetSnapshot::render(canvas.get(), dpr)) << dpr;
    };
    same("opened");
    store->setSelectedClipIDs({QStringLiteral("Shot 3"), QStringLiteral("Shot 42"), QStringLiteral("Title 7")});
    canvas->grab();
    same("selected");
    TimelineCanvasAppearance gone = canvas->appearance();
    gone.missingAssetIDs = {QStringLiteral("cam-1")};
    canvas->setAppearance(gone);
    canvas->grab();
    same("media gone");
    save(QStringLiteral("narrow-looks-1x.png"), 1.0);
    save(QStringLiteral("narrow-looks-2x.png"), 2.0);
}

// The background skips looking for story groups and detached sound when the view
// knows no clip has them: on a timeline without them that draws exactly what the
// full search draws, and on one with them the search is what draws the rails and
// the link.
TEST_F(TimelineCanvasRender, TheBackgroundSkipsOnlyWhatNoClipHas)
{
    QList<Clip> storyline, connectedClips;
    for (int i = 0; i < 12; ++i)
        storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 60, 60), QStringLiteral("cam-0"), 0));
    for (int i = 0; i < 3; ++i)
        connectedClips.append(
            connected(QStringLiteral("B-roll %1").arg(i + 1), 65 + i * 50, 40, QStringLiteral("Shot 2")));
    Clip music = clip(QStringLiteral("Score"), 0, 720, NLEClipType::audio);
    music.layerIndex = -1;
    connectedClips.append(music);
    Clip sound = sourced(clip(QStringLiteral("Shot 4 sound"), 180, 60, NLEClipType::audio), QStringLiteral("cam-0"), 0);
    sound.layerIndex = -2;
    connectedClips.append(sound);
    const Timeline plain = timeline(QStringLiteral("T"), storyline, connectedClips);
    Timeline marked = plain;
    for (qsizetype i = 0; i < 3; ++i)
        marked.connectedClips[i].editDetails().storyGroupID = QStringLiteral("group");
    marked.primaryStoryline[3].editDetails().audioDetached = true;
    auto background = [](const Timeline& t, bool look) {
        const TLCanvasLayout layout = CanvasLayout::makeLayout(t, 320, false);
        const ClipGeometryIndex geometry(t, layout, 1.5);
        const QSet<QString> none;
        CanvasPaintInputs in;
        in.timeline = &t;
        in.layout = &layout;
        in.geometry = &geometry;
        in.ppf = 1.5;
        in.selected = &none;
        in.missingAssets = &none;
        in.anyStoryGroups = look;
        in.anyDetachedAudio = look;
        QImage image(900, 320, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        TimelineCanvasPainter::paintBackground(p, in, QRectF(0, 0, 900, 320));
        return image;
    };
    EXPECT_EQ(background(plain, false), background(plain, true));
    EXPECT_EQ(background(plain, true), background(marked, false));
    EXPECT_NE(background(marked, true), background(marked, false));
}

// Media arriving repaints a view only where a clip is wide enough to show it (or
// the skimmer shows a clip's frame): zoomed out on a long timeline the hundreds of
// filmstrips and waveforms that come in after an open repaint nothing.
TEST_F(TimelineCanvasRender, MediaArrivingRepaintsOnlyAViewThatShowsIt)
{
    struct Case {
        const char* name;
        double ppf;
        bool skimming;
        bool repaints;
    };
    for (const Case& c : {Case{"zoomed out", 900.0 / 135'000, false, false}, Case{"zoomed in", 3.0, false, true},
                          Case{"zoomed out, skimming", 900.0 / 135'000, true, true}}) {
        SCOPED_TRACE(c.name);
        QList<Clip> storyline;
        for (int i = 0; i < 4500; ++i)
            storyline.append(sourced(clip(QStringLiteral("Shot %1").arg(i + 1), i * 30, 30),
                                     QStringLiteral("cam-%1").arg(i % 2), (i * 37) % 900));
        Project p = project({timeline(QStringLiteral("Long"), storyline, {})});
        p.mediaAssets = {asset(QStringLiteral("cam-0"), NLEMediaAssetType::video, 1800),
                         asset(QStringLiteral("cam-1"), NLEMediaAssetType::video, 1800)};
        // Filmstrips are held until the test lets them through.
        auto gate = std::make_shared<QSemaphore>();
        thumbnails = std::make_unique<ThumbnailCache>([gate](const QUrl&) {
            gate->acquire();
            return std::optional(syntheticFilmstrip(40));
        });
        open(p, c.ppf, QSize(900, 300));
        if (c.skimming)
            store->viewState().setSkimmerFrame(45);
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        canvas->viewport()->installEventFilter(&counter);
        QSignalSpy arrived(thumbnails.get(), &ThumbnailCache::cacheChanged);
        // The view asked for what it shows, if anything; another view asks for one.
        thumbnails->load(QStringLiteral("cam-1"), QUrl::fromLocalFile(QStringLiteral("/media/cam-1.mov")));
        gate->release(2);
        ASSERT_TRUE(arrived.wait(600'000));
        QApplication::processEvents();
        EXPECT_EQ(counter.paints > 0, c.repaints);
        canvas->viewport()->removeEventFilter(&counter);
        canvas.reset();
        store.reset();
        gate->release(8);
        thumbnails.reset();
    }
}

TEST_F(TimelineCanvasRender, MarkerEditor)
{
    TimelineMarkerEditor editor(QStringLiteral("Act two"), QStringLiteral("yellow"), {});
    editor.adjustSize();
    ASSERT_TRUE(
        WidgetSnapshot::savePng(&editor, dir + QStringLiteral("/marker-editor-1x.png"), 1.0, ZODColor::bgPanel()));
    ASSERT_TRUE(
        WidgetSnapshot::savePng(&editor, dir + QStringLiteral("/marker-editor-2x.png"), 2.0, ZODColor::bgPanel()));
}

} // namespace
} // namespace oryn::test
