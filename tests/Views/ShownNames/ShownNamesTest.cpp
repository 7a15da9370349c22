// Names come from documents and are kept exactly as they were read, but every view
// shows them as data: a line break, a bidi control, a filler or a stack of marks in
// a clip's, marker's, role's or asset's name reaches no view as it is. The views are
// painted onto a device that keeps the text they draw, and each run is read back.

#include "Core/Store/StoreFixtures.h"

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"
#include "App/Editor/UI/Sheets/ORYNRetimeEditorSheet.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/MediaStripMath.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Editor/Browser/BrowserKeywordSheet.h"
#include "Views/Editor/Browser/ORYNBrowserListRow.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/TimelineCanvasPainter.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Panels/AI/RemovalConfirmation/ORYNAIRemovalConfirmationSheet.h"
#include "support/DrawnText.h"
#include "support/HostileNames.h"
#include "support/PanelShots.h"
#include "support/ShownMenus.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class ShownNames : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        jobs = std::make_unique<JobRegistry>(2);
        MediaAsset picture;
        picture.id = u"asset-v"_s;
        picture.filePath = u"/media/card.mov"_s;
        picture.name = hostileName(u"asset"_s);
        picture.durationFrames = 300;
        picture.frameRate = 30;
        Clip v1 = clip(u"v1"_s, 0, 150);
        v1.assetId = picture.id;
        v1.name = hostileName(u"clip"_s);
        v1.editDetails().semanticRole = u"\u202Erole"_s;
        Clip title = clip(u"t1"_s, 150, 90, NLEClipType::title);
        title.name = hostileName(u"title"_s);
        Clip voice = connected(u"a1"_s, 0, 150, u"v1"_s, -1);
        voice.type = NLEClipType::audio;
        voice.name = hostileName(u"voice"_s);
        voice.editDetails().semanticRole = hostileName(u"role"_s);
        Timeline t = timeline(u"T"_s, {v1, title}, {voice});
        Marker marker;
        marker.id = u"m1"_s;
        marker.frame = 30;
        marker.name = hostileName(u"marker"_s);
        marker.color = u"blue"_s;
        Marker chapter = marker;
        chapter.id = u"m2"_s;
        chapter.frame = 90;
        chapter.kind = MarkerKind::chapter;
        chapter.chapterTitle = hostileName(u"chapter"_s);
        t.markers = {marker, chapter};
        Project p = project({t});
        p.mediaAssets = {picture};
        store = makeStore(p);
    }
    void TearDown() override
    {
        store.reset();
        jobs->shutdown();
        StoreTest::TearDown();
    }

    std::unique_ptr<QWidget> buildPanel(const QString& flag)
    {
        store->setSelectedClipIDs({u"v1"_s});
        const auto status = [](const QString&, WorkspaceActionTone) {};
        PanelContext context{
            *store, clock, *jobs,
            flag,   [] {}, [this, status] { return PanelApplyContext{*store, u"v1"_s, status, [](const QString&) {}}; },
            nullptr};
        context.status = status;
        context.mediaFolder = [] { return QString(); };
        context.browserSelection = [] { return u"asset-v"_s; };
        return std::unique_ptr<QWidget>(LandedFloatingPanels::registry().build(context));
    }

    FakeScheduler clock;
    std::unique_ptr<JobRegistry> jobs;
    std::unique_ptr<EditorStore> store;
};

// The timeline draws clip, marker, chapter and role names in its own painter.
TEST_F(ShownNames, TheTimelineDrawsEveryNameAsData)
{
    // Stored exactly as read: only the view escapes.
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.first().name, hostileName(u"clip"_s));
    store->viewState().setTimelinePixelsPerFrame(4);
    TimelineCanvasView canvas(*store, nullptr, nullptr);
    canvas.resize(1400, 420);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QStringList drawn = DrawnText::of(canvas);
    savePanelShots(&canvas, u"shown-names-timeline"_s);
    // What a right click on each clip (and anywhere else in it) opens.
    PopupReader popups;
    drawn << menuTextsOf(canvas, popups);
    for (const ClipBox& box : canvas.geometry().entries())
        rightClick(canvas.viewport(), canvas.toViewport(box.rect.center()).toPoint());
    EXPECT_GT(popups.menusOpened(), 0) << "no clip's menu opened";
    drawn << popups.take();
    // Lanes by role name their lanes after the roles.
    TimelineCanvasAppearance byRole = canvas.appearance();
    byRole.roleBasedAudioLanes = true;
    canvas.setAppearance(byRole);
    QCoreApplication::processEvents();
    drawn << DrawnText::of(canvas);
    // Clips are drawn into pictures of their own, which the device does not see:
    // each is drawn onto it as the canvas draws it.
    const Timeline t = *store->currentTimeline();
    const QSet<QString> none;
    CanvasPaintInputs in;
    in.timeline = &t;
    in.selected = &none;
    in.missingAssets = &none;
    in.ppf = 4;
    in.frames = [](const Clip&) -> const QList<QImage>* { return nullptr; };
    in.samples = [](const Clip&) -> const QList<float>* { return nullptr; };
    in.span = [](const Clip&) { return SourceSpan{}; };
    in.qualityScore = [](const Clip&) { return std::optional<double>(); };
    for (const auto* lane : {&t.primaryStoryline, &t.connectedClips}) {
        for (const Clip& c : *lane) {
            DrawnText device(QSize(600, 60));
            QPainter painter(&device);
            TimelineCanvasPainter::paintClip(painter, in, c, QSizeF(600, 60), 0, 600);
            painter.end();
            drawn << device.runs();
        }
    }
    EXPECT_TRUE(showsAName(drawn));
    EXPECT_TRUE(shownRaw(drawn).isEmpty()) << ShownText::escaped(shownRaw(drawn).join(u" | "_s), 2000).toStdString();
    for (const QString& what : {u"clip"_s, u"title"_s, u"voice"_s, u"marker"_s, u"chapter"_s, u"role"_s}) {
        EXPECT_TRUE(std::any_of(drawn.cbegin(), drawn.cend(),
                                [&](const QString& run) { return run.startsWith(u"Zq"_s + what); }))
            << what.toStdString() << " not drawn: " << ShownText::escaped(drawn.join(u" | "_s), 4000).toStdString();
    }
}

// A name read from an interchange file keeps its line break and bidi control in
// the document, as written, and the timeline draws it escaped.
TEST_F(ShownNames, AnInterchangeClipNameIsKeptExactAndDrawnAsData)
{
    const QByteArray document =
        "<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\"1/30s\"/>"
        "<asset id=\"a1\" name=\"Shot\" start=\"0s\" duration=\"10s\" hasVideo=\"1\" format=\"r1\"><media-rep "
        "kind=\"original-media\" src=\"file:///media/shot.mov\"/></asset></resources><library><event name=\"E\">"
        "<project name=\"P\"><sequence format=\"r1\"><spine><asset-clip ref=\"a1\" name=\"Zqread&#10;LINE2 "
        "&#x202E;kcab\" offset=\"0s\" start=\"0s\" duration=\"5s\"/></spine></sequence></project></event>"
        "</library></fcpxml>";
    const auto read = TimelineXMLImporter::importXML(document);
    ASSERT_TRUE(read) << read.error().description().toStdString();
    ASSERT_EQ(read->timeline.primaryStoryline.size(), 1);
    const Clip& c = read->timeline.primaryStoryline.first();
    EXPECT_EQ(c.name, u"Zqread\nLINE2 \u202Ekcab"_s);
    const QSet<QString> none;
    CanvasPaintInputs in;
    in.timeline = &read->timeline;
    in.selected = &none;
    in.missingAssets = &none;
    in.ppf = 4;
    in.frames = [](const Clip&) -> const QList<QImage>* { return nullptr; };
    in.samples = [](const Clip&) -> const QList<float>* { return nullptr; };
    in.span = [](const Clip&) { return SourceSpan{}; };
    in.qualityScore = [](const Clip&) { return std::optional<double>(); };
    DrawnText device(QSize(600, 60));
    QPainter painter(&device);
    TimelineCanvasPainter::paintClip(painter, in, c, QSizeF(600, 60), 0, 600);
    painter.end();
    EXPECT_TRUE(showsAName(device.runs()));
    EXPECT_TRUE(shownRaw(device.runs()).isEmpty());
    EXPECT_TRUE(device.runs().contains(u"Zqread\\nLINE2 \\u202Ekcab"_s))
        << ShownText::escaped(device.runs().join(u" | "_s), 2000).toStdString();
}

// The timeline's index lists clips, markers and roles by name, on each of its tabs.
TEST_F(ShownNames, TheTimelineIndexListsNamesAsData)
{
    ORYNTimelineIndexPanel index(*store, {}, {});
    index.resize(360, 640);
    index.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&index));
    QStringList drawn;
    for (const ORYNTimelineContentTab tab :
         {ORYNTimelineContentTab::clips, ORYNTimelineContentTab::roles, ORYNTimelineContentTab::markers}) {
        index.setSelectedTab(tab);
        index.syncNow();
        QCoreApplication::processEvents();
        drawn << DrawnText::of(index);
        PopupReader popups;
        drawn << menuTextsOf(index, popups);
    }
    EXPECT_TRUE(showsAName(drawn));
    EXPECT_TRUE(shownRaw(drawn).isEmpty()) << ShownText::escaped(shownRaw(drawn).join(u" | "_s), 2000).toStdString();
}

// The sheet that asks before an AI edit removes most of the programme lists the
// clips it removes: a reversed name would turn the list round.
TEST_F(ShownNames, TheRemovalSheetListsClipNamesAsData)
{
    ORYNAIRemovalConfirmationSheet sheet({u"Trim to Duration"_s,
                                          u"Trim to Duration would remove 6.0 s."_s,
                                          {hostileName(u"clip"_s), hostileName(u"title"_s)},
                                          {hostileName(u"voice"_s)}},
                                         {}, {});
    sheet.resize(sheet.sizeHint());
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    const QStringList drawn = DrawnText::of(sheet);
    savePanelShots(&sheet, u"shown-names-removal-sheet"_s);
    EXPECT_TRUE(showsAName(drawn));
    EXPECT_EQ(shownRaw(drawn), QStringList{});
    for (const QString& line : sheet.clipLines())
        EXPECT_EQ(shownRaw({line}), QStringList{}) << line.toStdString();
}

// The sheets and panels of the window that name a clip, a timeline, a file or an
// export's error: each built with hostile names, none draws one as it is.
TEST_F(ShownNames, EverySheetThatNamesSomethingDrawsItAsData)
{
    const Clip named = store->currentTimeline()->primaryStoryline.first();
    QString keywordDraft;
    ProjectPropertiesSheetValues values;
    values.timelineName = hostileName(u"timeline"_s);
    ExportReadinessChecker::Issue issue;
    issue.severity = ExportReadinessChecker::Severity::warning;
    issue.title = hostileName(u"issue"_s);
    issue.detail = hostileName(u"detail"_s);
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> sheets[] = {
        {"retime editor",
         [&] {
             return std::make_unique<ORYNRetimeEditorSheet>(
                 named, [](double, const QString&) {}, [] {});
         }},
        {"project properties",
         [&] {
             return std::make_unique<ORYNProjectPropertiesSheet>(
                 values, [](double, qint64, qint64, const QString&, std::optional<double>) {}, [] {});
         }},
        {"export readiness",
         [&] {
             return std::make_unique<ORYNExportReadinessSheet>(
                 QList<ExportReadinessChecker::Issue>{issue}, [] {}, [] {}, [](const QString&) {});
         }},
        {"browser row",
         [&] {
             ORYNBrowserListRow::Properties row;
             row.name = hostileName(u"asset"_s);
             row.duration = u"0:05"_s;
             return std::make_unique<ORYNBrowserListRow>(row);
         }},
        {"browser thumbnail",
         [&] {
             ORYNClipThumbnail::Properties tile;
             tile.name = hostileName(u"asset"_s);
             tile.duration = u"0:05"_s;
             return std::make_unique<ORYNClipThumbnail>(tile, clock);
         }},
        {"keyword sheet",
         [&] {
             return std::make_unique<BrowserKeywordSheet>(
                 hostileName(u"asset"_s), &keywordDraft, [](const QString&) {}, [] {});
         }},
        {"project card",
         [&] {
             ProjectCatalogItem item;
             item.id = QUuid::createUuid();
             item.name = hostileName(u"project"_s);
             item.filePath = u"/projects/"_s + hostileName(u"folder"_s) + u"/Film.orynproj"_s;
             item.colorSpace = u"\u202ERec. 709"_s;
             return std::make_unique<ProjectCardView>(item, false, ProjectCardView::Callbacks{}, clock);
         }},
        {"AI result toast",
         [&] {
             return std::make_unique<ORYNAIResultToast>(
                 AIResultToastInput{true, hostileName(u"command"_s), 1, 0, u"Trimmed "_s + hostileName(u"clip"_s)},
                 [] {});
         }},
        {"export progress",
         [&] {
             return std::make_unique<ORYNExportProgressPanel>(
                 1.0, u"/out/"_s + hostileName(u"file"_s), hostileName(u"error"_s), true, [] {}, [] {});
         }},
    };
    for (const auto& [name, make] : sheets) {
        SCOPED_TRACE(name);
        std::unique_ptr<QWidget> sheet = make();
        sheet->resize(sheet->sizeHint().expandedTo(QSize(420, 300)));
        sheet->show();
        QCoreApplication::processEvents();
        QStringList drawn = DrawnText::of(*sheet);
        PopupReader popups;
        drawn << menuTextsOf(*sheet, popups);
        EXPECT_TRUE(showsAName(drawn)) << ShownText::escaped(drawn.join(u" | "_s), 2000).toStdString();
        EXPECT_TRUE(shownRaw(drawn).isEmpty())
            << ShownText::escaped(shownRaw(drawn).join(u" | "_s), 2000).toStdString();
    }
}

// Every panel of the registry, opened on the timeline whose names are hostile
// with its first clip selected: none draws a name as it is, in itself or in the
// menus it holds or opens on a right click.
TEST_F(ShownNames, NoPanelDrawsANameAsItIs)
{
    QStringList offenders;
    PopupReader popups;
    for (const QString& flag : LandedFloatingPanels::registry().flagsWithFactory()) {
        std::unique_ptr<QWidget> panel = buildPanel(flag);
        if (!panel)
            continue;
        panel->resize(panel->sizeHint().expandedTo(QSize(420, 560)));
        panel->show();
        QCoreApplication::processEvents();
        QStringList drawn = DrawnText::of(*panel);
        // Its menus, and what a right click anywhere in it opens.
        drawn << menuTextsOf(*panel, popups);
        const QStringList raw = shownRaw(drawn);
        if (!raw.isEmpty()) {
            const qsizetype at = drawn.indexOf(raw.first());
            offenders << flag + u": "_s
                    + ShownText::escaped(drawn.mid(std::max<qsizetype>(0, at - 1), 3).join(u" | "_s), 120);
        }
        panel.reset();
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(u"\n"_s).toStdString();
}

} // namespace
} // namespace oryn::test
