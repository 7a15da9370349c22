// The main window on real screens: each case starts this test program again on an
// offscreen platform with the screens it names (Qt's offscreen plugin reads them
// from a JSON file: size, place and device pixel ratio), opens the editor there
// and reports what it shows; the case checks that report.

#include "App/AppFixture.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/ORYNApp.h"
#include "App/UI/MainWindow.h"
#include "App/UI/OpenedEditor.h"
#include "App/UI/WindowPlacement.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "TimelineCanvas/CanvasLayout.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

constexpr const char* kProbeOut = "ORYN_WINDOW_PROBE_OUT";
constexpr const char* kProbeStored = "ORYN_WINDOW_PROBE_STORED";
constexpr const char* kProbeName = "ORYN_WINDOW_PROBE_NAME";
// What a 2x 1080p screen offers a window.
constexpr QSize kSmallWindow(960, 540);

QJsonObject rectJson(const QRect& r)
{
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

QRect rectOf(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    return {o["x"].toInt(), o["y"].toInt(), o["width"].toInt(), o["height"].toInt()};
}

// ---- the probe: runs only inside the child process

class WindowGeometryProbe : public test::AppTest { };

// Opens the editor on a project with clips in the window as the application makes
// it, then reports its frame, its minimum, where the timeline's bottom lies, where
// each track label stands against its lane, and whether the window shrinks to its
// minimum; renders the window too.
TEST_F(WindowGeometryProbe, DISABLED_ReportTheOpenedEditor)
{
    const QString out = qEnvironmentVariable(kProbeOut);
    ASSERT_FALSE(out.isEmpty());
    if (const QString stored = qEnvironmentVariable(kProbeStored); !stored.isEmpty())
        defaults().setString(QLatin1String(MainWindow::kGeometryKey), stored);
    const ProjectCatalogItem item = newProject(QStringLiteral("Harbour"));

    // Three clips on the primary storyline and one connected audio clip.
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    Project project;
    project.id = QStringLiteral("p1");
    project.name = item.name;
    project.width = 1920;
    project.height = 1080;
    MediaAsset asset;
    asset.id = QStringLiteral("a1");
    asset.filePath = fixtures.colourToneMp4(QStringLiteral("blue"), 330, 4);
    asset.name = QStringLiteral("Blue Hour");
    asset.durationFrames = 120;
    asset.frameRate = 30;
    project.mediaAssets = {asset};
    Timeline timeline;
    timeline.id = QStringLiteral("t1");
    timeline.name = QStringLiteral("Main");
    timeline.frameRate = 30;
    for (int i = 0; i < 3; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        clip.assetId = asset.id;
        clip.name = asset.name;
        clip.timelineStartFrame = i * 90;
        clip.durationFrames = 90;
        clip.sourceOutFrame = 90;
        timeline.primaryStoryline.append(clip);
    }
    Clip music;
    music.id = QStringLiteral("m1");
    music.assetId = asset.id;
    music.type = NLEClipType::audio;
    music.layerIndex = -1;
    music.name = QStringLiteral("Tone");
    music.durationFrames = 120;
    music.sourceOutFrame = 120;
    music.parentClipId = QStringLiteral("c0");
    music.connectionFrame = 0;
    timeline.connectedClips.append(music);
    timeline.durationFrames = 270;
    project.timelines = {timeline};
    ASSERT_TRUE(ProjectPackageStore::write(
        project, item.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));

    auto app = make();
    MainWindow window(*app);
    app->windowContentShown();
    EditorSession* session = test::openSelectedProject(*app, window);
    ASSERT_NE(session, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* editor = qobject_cast<ORYNEditorLayout*>(window.screenWidget());
    ASSERT_NE(editor, nullptr);
    // The zones come over the window's first turns, the sheets last: the window is
    // judged once they are all in, not while they are still arriving.
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->sheetsShown(); }, 600'000));
    // Every view current, and the layouts their changes asked for done: zones the
    // syncs showed or hid lay their neighbours out through posted layout requests,
    // one level of the widget tree a turn.
    const auto settle = [editor] {
        editor->syncNow();
        SyncCoalescer::flushAll();
        for (int level = 0; level < 8; ++level) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QApplication::processEvents();
        }
    };
    settle();

    QJsonObject report;
    const QScreen* screen = window.screen();
    report["screen"] = rectJson(screen->availableGeometry());
    report["dpr"] = screen->devicePixelRatio();
    report["geometry"] = rectJson(window.geometry());
    report["frame"] = rectJson(window.frameGeometry());
    report["minimum"] = QJsonObject{{"width", window.minimumWidth()}, {"height", window.minimumHeight()}};
    EditorTimelineZone* zone = editor->timelineZone();
    report["timeline"] = rectJson(QRect(zone->mapTo(&window, QPoint(0, 0)), zone->size()));

    // Each label's row against the lane the canvas draws for the same layer, in window coordinates.
    ORYNTimelinePanel* panel = zone->panel();
    ORYNTimelineLaneGutter* gutter = panel->gutter();
    TimelineCanvasView* canvas = panel->canvas();
    const auto lanesAndLabels = [&](QJsonObject& into) {
        const TLCanvasLayout& layout = canvas->canvasLayout();
        const int scroll = canvas->verticalScrollBar()->value();
        const int canvasTop = canvas->viewport()->mapTo(&window, QPoint(0, 0)).y();
        const int gutterTop = gutter->mapTo(&window, QPoint(0, 0)).y();
        QJsonArray labels;
        for (qsizetype i = 0; i < gutter->lanes().size(); ++i) {
            const GutterLane& lane = gutter->lanes()[i];
            const QRectF row = gutter->rowRect(i);
            labels.append(QJsonObject{{"label", lane.label},
                                      {"audio", lane.kind == SemanticTrackKind::audio},
                                      {"top", gutterTop + row.top()},
                                      {"height", row.height()}});
        }
        QJsonArray lanes;
        for (const TimelineLane& drawn : layout.lanes) {
            lanes.append(QJsonObject{{"label", drawn.label},
                                     {"audio", drawn.kind == SemanticTrackKind::audio},
                                     {"top", canvasTop + layout.layerTop(drawn.layerIndex) - scroll},
                                     {"height", drawn.height()}});
        }
        into["lanes"] = lanes;
        into["labels"] = labels;
        into["scroll"] = scroll;
    };
    lanesAndLabels(report);
    report["canvasViewportHeight"] = canvas->viewport()->height();

    const QString name = qEnvironmentVariable(kProbeName);
    if (!name.isEmpty()) {
        const QString folder = test::fixtureCacheDir() + QStringLiteral("/renders");
        QDir().mkpath(folder);
        // The picture at the screen's own density, as the user sees it there.
        EXPECT_TRUE(WidgetSnapshot::savePng(&window, folder + QStringLiteral("/window-%1.png").arg(name),
                                            screen->devicePixelRatio()));
    }

    // The status line comes and goes without moving the zones.
    const QRect before(zone->mapTo(&window, QPoint(0, 0)), zone->size());
    session->showStatus(QStringLiteral("Saved."), WorkspaceActionTone::success);
    settle();
    const QRect during(zone->mapTo(&window, QPoint(0, 0)), zone->size());
    report["statusMovesTimeline"] = before != during;

    // Made 960 x 540 after it opened larger (as when it goes to a 2x 1080p screen):
    // every zone, and every button of the toolbar, the viewer and the timeline's
    // own rows, stays inside the window.
    const QSize openedMinimum = window.minimumSize();
    const QRect opened = window.geometry();
    window.setMinimumSize(kSmallWindow);
    window.resize(kSmallWindow);
    settle();
    report["small"] = rectJson(window.rect());
    QJsonArray smallZones;
    const auto zoneAt = [&](const QString& what, const QWidget* w) {
        smallZones.append(QJsonObject{
            {"name", what}, {"rect", w ? rectJson(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())) : QJsonValue()}});
    };
    zoneAt(QStringLiteral("toolbar"), editor->findChild<EditorToolbarZone*>());
    zoneAt(QStringLiteral("viewer"), editor->findChild<EditorViewerZone*>());
    zoneAt(QStringLiteral("timeline"), zone);
    for (const char* slot : {"sidebarZone", "browserZone", "inspectorZone", "timelineSplit"})
        zoneAt(QString::fromLatin1(slot), editor->findChild<QWidget*>(QString::fromLatin1(slot)));
    for (QWidget* holder : std::initializer_list<QWidget*>{editor->findChild<EditorToolbarZone*>(),
                                                           editor->findChild<EditorViewerZone*>(), zone}) {
        if (!holder)
            continue;
        for (const QAbstractButton* b : holder->findChildren<QAbstractButton*>())
            if (b->isVisibleTo(&window))
                zoneAt(QStringLiteral("%1 button %2 (%3)")
                           .arg(QString::fromLatin1(holder->metaObject()->className()), b->objectName(), b->text()),
                       b);
    }
    report["smallZones"] = smallZones;
    // Its timeline scrolled to the bottom: every label still beside its lane.
    canvas->verticalScrollBar()->setValue(canvas->verticalScrollBar()->maximum());
    settle();
    QJsonObject scrolled;
    lanesAndLabels(scrolled);
    report["smallScrolled"] = scrolled;
    window.setMinimumSize(openedMinimum);
    window.setGeometry(opened);
    settle();
    report["timelineRegrown"] = zone->height() == before.height();

    // The line above the timeline, dragged 100 px up and back down past its lowest.
    auto* split = editor->findChild<QWidget*>(QStringLiteral("timelineSplit"));
    if (split) {
        const auto drag = [&](int dy) {
            const QPoint from = split->rect().center();
            const QPoint to = from + QPoint(0, dy);
            QMouseEvent press(QEvent::MouseButtonPress, from, split->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(split, &press);
            QMouseEvent move(QEvent::MouseMove, to, split->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(split, &move);
            QMouseEvent release(QEvent::MouseButtonRelease, to, split->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(split, &release);
            settle();
            return zone->height();
        };
        const int opening = zone->height();
        report["timelineDraggedUp"] = drag(-100) - opening;
        report["timelineDraggedDown"] = drag(5000);
    }

    window.resize(window.minimumSize());
    settle();
    report["shrunk"] = QJsonObject{{"width", window.width()}, {"height", window.height()}};

    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(report).toJson());
}

// ---- the cases

struct Screen {
    int x = 0, y = 0, width = 1920, height = 1080;
    double dpr = 1.0;
};

/// Runs the probe on `screens` (the first is where the window opens when nothing
/// places it elsewhere), with `stored` as the remembered frame; its report.
QJsonObject probe(const QList<Screen>& screens, const QString& stored = {}, const QString& name = {})
{
    const auto dir = test::makeTempDir();
    QJsonArray list;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const Screen& s = screens[i];
        list.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(i)},
                                {"x", s.x},
                                {"y", s.y},
                                {"width", s.width},
                                {"height", s.height},
                                {"dpr", s.dpr}});
    }
    const QString config = dir->filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QJsonDocument(QJsonObject{{"screens", list}}).toJson());
    file.close();

    const QString out = dir->filePath(QStringLiteral("report.json"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kProbeOut), out);
    env.insert(QString::fromLatin1(kProbeStored), stored);
    env.insert(QString::fromLatin1(kProbeName), name);
    // The screen's own ratio decides the scale, not one inherited from the run.
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=WindowGeometryProbe.DISABLED_ReportTheOpenedEditor")});
    if (!child.waitForFinished(600'000) || child.exitCode() != 0)
        return {};
    QFile report(out);
    if (!report.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(report.readAll()).object();
}

void expectFits(const QJsonObject& report, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_FALSE(report.isEmpty()) << "the probe reported nothing";
    const QRect screen = rectOf(report["screen"]);
    const QRect frame = rectOf(report["frame"]);
    EXPECT_TRUE(screen.contains(frame)) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    const QJsonObject minimum = report["minimum"].toObject();
    EXPECT_LE(minimum["width"].toInt(), screen.width());
    EXPECT_LE(minimum["height"].toInt(), screen.height());
    // The bottom row is on the screen.
    const QRect timeline = rectOf(report["timeline"]).translated(rectOf(report["geometry"]).topLeft());
    EXPECT_LE(timeline.bottom(), screen.bottom());
    // One label per lane the canvas draws, each beside its own lane: a video label
    // beside a video lane, an audio label beside an audio lane, level with it; as it
    // opened, and at 960 x 540 with the lanes scrolled to the bottom.
    // The small window's lanes do not all fit: the labels are seen scrolled.
    EXPECT_GT(report["smallScrolled"].toObject()["scroll"].toInt(), 0);
    for (const QJsonObject& at : {report, report["smallScrolled"].toObject()}) {
        SCOPED_TRACE("scrolled " + std::to_string(at["scroll"].toInt()));
        const QJsonArray labels = at["labels"].toArray();
        const QJsonArray lanes = at["lanes"].toArray();
        ASSERT_FALSE(lanes.isEmpty());
        ASSERT_EQ(labels.size(), lanes.size());
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QJsonObject label = labels[i].toObject();
            const QJsonObject lane = lanes[i].toObject();
            const std::string name =
                label["label"].toString().toStdString() + " / " + lane["label"].toString().toStdString();
            EXPECT_EQ(label["audio"].toBool(), lane["audio"].toBool()) << name;
            EXPECT_NEAR(label["top"].toDouble(), lane["top"].toDouble(), 1.0) << name;
            EXPECT_NEAR(label["height"].toDouble(), lane["height"].toDouble(), 0.5) << name;
        }
    }
    EXPECT_FALSE(report["statusMovesTimeline"].toBool()) << "the status line moved the timeline";
    EXPECT_TRUE(report["timelineRegrown"].toBool())
        << "back at its size, the window gives the timeline its height back";
    // At 960 x 540 after opening larger, nothing is cut off.
    const QRect small = rectOf(report["small"]);
    EXPECT_EQ(small.size(), kSmallWindow);
    const QJsonArray smallZones = report["smallZones"].toArray();
    EXPECT_GE(smallZones.size(), 7);
    for (const QJsonValue& z : smallZones) {
        const QJsonObject o = z.toObject();
        ASSERT_TRUE(o["rect"].isObject()) << o["name"].toString().toStdString() << " is missing";
        const QRect r = rectOf(o["rect"]);
        EXPECT_TRUE(small.contains(r)) << o["name"].toString().toStdString() << " at " << r.x() << "," << r.y() << " "
                                       << r.width() << "x" << r.height();
    }
    // The line above the timeline resizes it: down it stops at the smallest timeline.
    EXPECT_EQ(report["timelineDraggedDown"].toInt(), int(EditorWindowRules::kMinimumTimelineHeight));
    // The window goes down to its minimum: no zone holds it larger.
    const QJsonObject shrunk = report["shrunk"].toObject();
    EXPECT_EQ(shrunk["width"].toInt(), minimum["width"].toInt());
    EXPECT_EQ(shrunk["height"].toInt(), minimum["height"].toInt());
}

TEST(WindowGeometryScreens, OpensOnMostOfEachScreenAndFitsIt)
{
    struct Case {
        const char* name;
        Screen screen;
    };
    // The offscreen screens are given in logical pixels: a 1080p screen at 2× offers 960 × 540.
    for (const Case& c : {Case{"1920x1080@1x", {0, 0, 1920, 1080, 1.0}}, Case{"1366x768@1x", {0, 0, 1366, 768, 1.0}},
                          Case{"1920x1080@2x", {0, 0, 960, 540, 2.0}}, Case{"3840x2160@2x", {0, 0, 1920, 1080, 2.0}}}) {
        const QJsonObject report = probe({c.screen}, {}, QString::fromLatin1(c.name));
        expectFits(report, c.name);
        const QRect screen = rectOf(report["screen"]);
        const QRect frame = rectOf(report["geometry"]);
        // Most of the screen, not a fixed size.
        EXPECT_GE(frame.width(), int(screen.width() * 0.85)) << c.name;
        EXPECT_GE(frame.height(), int(screen.height() * 0.85)) << c.name;
        // The timeline opens with room for three lanes or more where the screen has it.
        if (screen.height() >= 700) {
            const double lane = report["lanes"].toArray().first().toObject()["height"].toDouble();
            EXPECT_GE(report["canvasViewportHeight"].toInt(), 3 * lane) << c.name;
            // Dragged 100 px up, the timeline is 100 px taller where the zones above have room.
            if (screen.height() >= 1000)
                EXPECT_EQ(report["timelineDraggedUp"].toInt(), 100) << c.name;
            else
                EXPECT_GT(report["timelineDraggedUp"].toInt(), 0) << c.name;
        }
    }
}

TEST(WindowGeometryScreens, TheMinimumFitsA1366By768ScreenAt1x)
{
    EXPECT_EQ(WindowPlacement::minimumFor(QSize(1366, 768)), WindowPlacement::kMinimum);
    EXPECT_LE(WindowPlacement::kMinimum.width(), 1366);
    // Room for a desktop panel and a title bar.
    EXPECT_LE(WindowPlacement::kMinimum.height(), 768 - 80);
    // A 2× 1080p screen offers 960 × 540: the minimum gives way.
    EXPECT_EQ(WindowPlacement::minimumFor(QSize(960, 540)), QSize(960, 540));
}

TEST(WindowGeometryStored, ReopensWhereItWasWhileThatFits)
{
    const QJsonObject report = probe({Screen{}}, QStringLiteral("120,90,1400,820"));
    expectFits(report, "stored");
    EXPECT_EQ(rectOf(report["geometry"]), QRect(120, 90, 1400, 820));
}

// Bad input: a remembered frame larger than any screen, or on a screen that is gone.
TEST(WindowGeometryStored, AFrameTooLargeOrOnAGoneScreenOpensOnThisScreenAtASizeThatFits)
{
    struct Case {
        const char* what;
        QString stored;
    };
    for (const Case& c : {Case{"larger than any screen", QStringLiteral("-50,-40,5200,3900")},
                          Case{"on a screen that is gone", QStringLiteral("2100,200,1600,900")},
                          Case{"far off", QStringLiteral("-90000,70000,1200,760")}}) {
        const QJsonObject report = probe({Screen{0, 0, 1366, 768, 1.0}}, c.stored);
        expectFits(report, c.what);
    }
}

TEST(WindowGeometryStored, OpensOnTheScreenThatHoldsTheRememberedFrame)
{
    const QJsonObject report =
        probe({Screen{0, 0, 1366, 768, 1.0}, Screen{1366, 0, 1920, 1080, 1.0}}, QStringLiteral("1500,100,1500,900"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(rectOf(report["geometry"]), QRect(1500, 100, 1500, 900));
}

TEST(WindowGeometryPlacement, TableOfFrames)
{
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    struct Case {
        std::optional<QRect> stored;
        QList<QRect> screens;
        QRect expected;
    };
    for (const Case& c : QList<Case>{
             {std::nullopt, one, QRect(77, 43, 1766, 993)},
             {QRect(10, 10, 1100, 700), one, QRect(10, 10, 1100, 700)},
             // Smaller than the minimum: made as large as the minimum.
             {QRect(10, 10, 1000, 700), one, QRect(10, 10, 1024, 700)},
             {QRect(1200, 700, 1100, 700), one, QRect(820, 380, 1100, 700)},
             {QRect(0, 0, 9000, 9000), one, QRect(0, 0, 1920, 1080)},
             {QRect(5000, 5000, 800, 600), one, QRect(448, 220, 1024, 640)},
             {QRect(0, 0, 1000, 700), {QRect(0, 0, 960, 540)}, QRect(0, 0, 960, 540)},
         }) {
        EXPECT_EQ(WindowPlacement::initialGeometry(c.stored, c.screens, 0), c.expected)
            << (c.stored ? WindowPlacement::toText(*c.stored).toStdString() : std::string("none"));
    }
    EXPECT_EQ(WindowPlacement::fromText(QStringLiteral("1,2,3,4")), QRect(1, 2, 3, 4));
    for (const char* bad : {"", "1,2,3", "1,2,0,4", "a,b,c,d", "1,2,3,-4", "1,2,3,4,5"})
        EXPECT_EQ(WindowPlacement::fromText(QString::fromLatin1(bad)), std::nullopt) << bad;
}

// The frame is remembered on closing and the next window opens on it.
class WindowGeometryRemembered : public test::AppTest { };

TEST_F(WindowGeometryRemembered, ClosingRemembersTheFrameForTheNextWindow)
{
    auto app = make();
    QRect atClose;
    {
        MainWindow window(*app);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::processEvents();
        atClose = window.geometry();
        window.close();
    }
    EXPECT_EQ(WindowPlacement::fromText(defaults().stringValue(QLatin1String(MainWindow::kGeometryKey)).value_or("")),
              atClose);
    MainWindow again(*app);
    EXPECT_EQ(again.geometry().width(), atClose.width());
}

} // namespace
} // namespace oryn::app
