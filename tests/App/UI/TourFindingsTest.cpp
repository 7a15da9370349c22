// What a demanding user met on a first walk through the window, each as it must be:
// the new project sheet's rates and pop-ups, a click on a browser tile, Ctrl+B away
// from the selection, wheel turns over sliders, a title's Info tab, where the export
// save panel opens, and a blade after a dissolve.

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "App/Launch/ProjectThumbnailLoader.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Playback/FrameTimer.h"
#include "Core/Engine/Timeline/BladeAllCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Export/EDLExporter.h"
#include "Export/ExportDestination.h"
#include "Export/ExportReadinessChecker.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/TitleStyleEditor.h"
#include "support/PanelShots.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace oryn::test {
namespace {

class TourFindings : public EditorWindowTest {
protected:
    /// Changes the stored project before the window opens it.
    void editStored(const std::function<void(Project&)>& edit)
    {
        auto stored = ProjectPackageStore::readProject(project.filePath);
        ASSERT_TRUE(stored);
        Project p = *stored;
        edit(p);
        ASSERT_TRUE(ProjectPackageStore::write(
            p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
    }

    QList<Clip> storyline() const
    {
        const auto timeline = store().currentTimeline();
        return timeline ? timeline->primaryStoryline.toList() : QList<Clip>();
    }

    /// A turn of the wheel over the middle of `widget`, as the pointer sends it.
    static void turnWheel(QWidget* widget, int angle = -120)
    {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(widget, &wheel);
        QCoreApplication::processEvents();
    }

    static QScrollArea* pageOf(QWidget* widget)
    {
        for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(w))
                return area;
        return nullptr;
    }
};

// ---- the new project sheet

TEST_F(TourFindings, TheNewProjectSheetOffersTheCameraRatesAndTheProjectKeepsThemExact)
{
    struct Case {
        const char* label;
        qint64 numerator;
        qint64 denominator;
    };
    const Case cases[] = {
        {"23.976 fps", 24000, 1001}, {"29.97 fps", 30000, 1001}, {"59.94 fps", 60000, 1001},
        {"25 fps", 25, 1},           {"60 fps", 60, 1},
    };
    // A destination that writes the project's own rate.
    const ExportDestination* free = nullptr;
    for (const ExportDestination& d : ExportDestination::all())
        if (!free && d.width > 0 && !ExportPlan::fixedFrameRate(d))
            free = &d;
    ASSERT_NE(free, nullptr);

    const auto folder = makeTempDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<ProjectCreationSettings> created;
        NewProjectSheet sheet(
            QUrl::fromLocalFile(folder->path()), [&](const ProjectCreationSettings& s) { created = s; }, [] {});
        const int index = sheet.frameRatePicker()->findText(QString::fromLatin1(c.label));
        ASSERT_GE(index, 0) << "not offered";
        sheet.frameRatePicker()->setCurrentIndex(index);
        QTest::mouseClick(sheet.createButton(), Qt::LeftButton);
        ASSERT_TRUE(created);

        const QString package = folder->filePath(QStringLiteral("Rate %1.orynproj").arg(index));
        ASSERT_TRUE(ProjectPackageStore::createPackage(package, *created, QUuid::createUuid()));
        const auto made = ProjectPackageStore::readProject(package);
        ASSERT_TRUE(made);
        ASSERT_EQ(made->timelines.size(), 1);
        const double rate = made->timelines.first().frameRate;
        const RationalFrameRate exact{c.numerator, c.denominator};
        EXPECT_EQ(RationalFrameRate::fromFramesPerSecond(made->frameRate), exact);
        EXPECT_EQ(RationalFrameRate::fromFramesPerSecond(rate), exact);
        // The movie is written at the exact ratio, and playback's clock shows
        // `numerator` frames in exactly `denominator` seconds.
        EXPECT_EQ(ExportPlan::movieFrameDuration(*free, rate), MediaTime(c.denominator, qint32(c.numerator)));
        EXPECT_EQ(FrameTimer::dueOffsetMs(c.numerator, rate), c.denominator * 1000);
    }
}

TEST_F(TourFindings, TheNewProjectSheetsPopUpsAreDarkFieldsWithLightText)
{
    OrynDesktopLook::install();
    const auto folder = makeTempDir();
    NewProjectSheet sheet(
        QUrl::fromLocalFile(folder->path()), [](const ProjectCreationSettings&) {}, [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    savePanelShots(&sheet, QStringLiteral("tour-new-project-sheet"));
    const QColor sheetColour = sheet.palette().color(QPalette::Window);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage image = WidgetSnapshot::render(&sheet, dpr);
        ASSERT_FALSE(image.isNull());
        for (QComboBox* box : {sheet.resolutionPicker(), sheet.frameRatePicker(), sheet.colorSpacePicker()}) {
            SCOPED_TRACE(box->accessibleName().toStdString());
            const QRect r(box->mapTo(&sheet, QPoint(0, 0)), box->size());
            // The field's fill, just inside its border, on the left of the text.
            const QColor fill = image.pixelColor((QPointF(r.left() + 3, r.center().y()) * dpr).toPoint());
            EXPECT_LT(fill.lightnessF(), 0.3) << "a light pop-up on the dark sheet: " << fill.name().toStdString();
            EXPECT_LT(std::abs(fill.lightnessF() - sheetColour.lightnessF()), 0.2);
            // Its text is light: the lightest pixel over the text is far above the fill.
            float lightest = 0;
            for (int x = r.left() + 6; x < r.left() + 60; ++x)
                for (int y = r.top() + 3; y < r.bottom() - 3; ++y)
                    lightest = std::max(lightest, image.pixelColor((QPointF(x, y) * dpr).toPoint()).lightnessF());
            EXPECT_GT(lightest - fill.lightnessF(), 0.5) << "text too faint";
        }
    }
}

// ---- the browser

TEST_F(TourFindings, AClickOnATilesMiddleSelectsItAndOnlyItsButtonAdds)
{
    openEditor([this] { writeStoryline({60}); });
    auto* browser = find<ORYNBrowserPanel>();
    ASSERT_NE(browser, nullptr);
    const QString id = QStringLiteral("asset0");
    const auto tile = [&] {
        browser->flush();
        return qobject_cast<ORYNClipThumbnail*>(browser->itemWidget(id));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile() != nullptr; }, kWaitMs));
    const auto hoverAndClick = [&](QPoint at) {
        ORYNClipThumbnail* t = tile();
        QTest::mouseMove(t, at);
        if (!t->hovered()) {
            QEnterEvent enter(at, t->mapTo(t->window(), at), t->mapToGlobal(QPointF(at)));
            QCoreApplication::sendEvent(t, &enter);
        }
        ASSERT_TRUE(t->hovered());
        QTest::mouseClick(t, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    };
    const qsizetype before = storyline().size();

    ORYNClipThumbnail* t = tile();
    EXPECT_FALSE(t->useButtonRect().contains(t->pictureRect().center())) << "the middle is the picture, not the button";
    EXPECT_TRUE(t->pictureRect().contains(t->useButtonRect())) << "the button stays on the picture";
    hoverAndClick(t->pictureRect().center().toPoint());
    EXPECT_EQ(storyline().size(), before) << "a click added the clip";
    EXPECT_TRUE(tile()->properties().isSelected);
    savePanelShots(tile(), QStringLiteral("tour-browser-tile-hovered"));

    hoverAndClick(tile()->useButtonRect().center().toPoint());
    EXPECT_EQ(storyline().size(), before + 1) << "the Use button adds";
}

// ---- Ctrl+B

TEST_F(TourFindings, CtrlBCutsWhatIsUnderThePlayheadOrSaysWhyNothingWasCut)
{
    // Shot 1 is 0..60, Shot 2 60..120.
    openEditor([this] { writeStoryline({60, 60}); });
    // A plain blade shows no status (the cut is its own answer): the marker put up
    // before the key stays.
    struct Case {
        const char* name;
        QSet<QString> selected;
        qint64 playhead;
        std::optional<qint64> cutAt;
        const char* status;
    };
    const Case cases[] = {
        {"selected clip under the playhead", {QStringLiteral("clip0")}, 30, 30, "(before)"},
        {"selected clip away from the playhead",
         {QStringLiteral("clip0")},
         90,
         90,
         "Cut the clip under the playhead: the selected clip is not under it."},
        {"nothing selected", {}, 90, 90, "(before)"},
        {"playhead on a cut",
         {QStringLiteral("clip0")},
         60,
         std::nullopt,
         "Nothing cut: no clip is under the playhead."},
        {"playhead past the end", {}, 150, std::nullopt, "Nothing cut: no clip is under the playhead."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(storyline().size(), 2);
        store().setSelectedClipIDs(c.selected);
        store().seek(c.playhead);
        session()->showStatus(QStringLiteral("(before)"), WorkspaceActionTone::success);
        const bool couldUndo = store().canUndo();
        press(Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        const QList<Clip> after = storyline();
        if (!c.cutAt) {
            EXPECT_EQ(after.size(), 2);
            EXPECT_EQ(store().canUndo(), couldUndo) << "an undo step for nothing";
            continue;
        }
        ASSERT_EQ(after.size(), 3);
        EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                [&](const Clip& clip) { return clip.timelineStartFrame == *c.cutAt; }));
        store().undo();
    }
}

// ---- sliders and the wheel

TEST_F(TourFindings, AWheelTurnOverAnUnfocusedSliderScrollsThePage)
{
    openEditor([this] { writeStoryline({60}); }, QSize(1366, 768));
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    session()->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::video; });
    QSlider* mix = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::processEvents();
            mix = window->findChild<QSlider*>(QStringLiteral("mixSlider"));
            return mix && mix->isVisible();
        },
        kWaitMs));

    // The inspector's own page, and a page of plain sliders a panel might build:
    // the rule is the kit's, not a panel's.
    QWidget plainPage;
    auto* plainArea = new QScrollArea(&plainPage);
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    QSlider* plain = nullptr;
    for (int i = 0; i < 30; ++i) {
        auto* s = new QSlider(Qt::Horizontal, column);
        s->setRange(0, 100);
        s->setValue(50);
        rows->addWidget(s);
        plain = i == 3 ? s : plain;
    }
    plainArea->setWidget(column);
    plainArea->setWidgetResizable(true);
    plainPage.resize(240, 200);
    plainArea->resize(240, 200);
    plainPage.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plainPage));

    for (QSlider* slider : {mix, plain}) {
        SCOPED_TRACE(slider->objectName().toStdString());
        QScrollArea* page = pageOf(slider);
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->verticalScrollBar()->maximum(), 0) << "the page must be able to scroll";
        page->verticalScrollBar()->setValue(0);
        slider->clearFocus();
        const int value = slider->value();
        turnWheel(slider);
        EXPECT_EQ(slider->value(), value) << "an unfocused slider took the wheel";
        EXPECT_GT(page->verticalScrollBar()->value(), 0) << "the page did not scroll";

        // A slider the user chose takes the wheel.
        QApplication::setActiveWindow(slider->window());
        slider->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(slider->hasFocus());
        turnWheel(slider, 120);
        EXPECT_NE(slider->value(), value) << "a focused slider ignored the wheel";
    }
}

// ---- a title's Info tab

TEST_F(TourFindings, ATitlesInfoTabShowsTheProjectsRateAndTheTitlesFont)
{
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    openEditor([&] {
        writeStoryline({100});
        editStored([&](Project& p) {
            p.frameRate = 25;
            Timeline& t = p.timelines.first();
            t.frameRate = 25;
            for (int i = 0; i < 2; ++i) {
                Clip title;
                title.id = QStringLiteral("title%1").arg(i);
                title.type = NLEClipType::title;
                title.name = QStringLiteral("Title %1").arg(i);
                title.timelineStartFrame = 10 + 40 * i;
                title.connectionFrame = title.timelineStartFrame;
                title.durationFrames = 30;
                title.sourceOutFrame = 30;
                title.layerIndex = 2;
                title.parentClipId = QStringLiteral("clip0");
                title.editDetails().relationshipType = ClipRelationshipType::connected;
                title.editDetails().titleText = QStringLiteral("Harbour");
                if (i == 1) {
                    TitleStyle style;
                    style.fontName = installed;
                    style.writeTo(title);
                }
                t.connectedClips.append(title);
            }
        });
    });
    struct Case {
        const char* clip;
        QString font;
    };
    // The first title keeps the default family, which this machine may well lack.
    const Case cases[] = {{"title0", TitleStyle().fontName}, {"title1", installed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        store().setSelectedClipIDs({QString::fromLatin1(c.clip)});
        session()->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::info; });
        QString rate;
        TitleStyleEditor* typography = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QCoreApplication::processEvents();
                auto* info = find<ORYNInfoInspector>();
                if (!info || !info->isVisible())
                    return false;
                for (QWidget* row : info->findChildren<QWidget*>()) {
                    const QList<QLabel*> labels = row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
                    if (labels.size() == 2 && labels[0]->text() == QStringLiteral("Frame Rate"))
                        rate = labels[1]->text();
                }
                typography = info->findChild<TitleStyleEditor*>();
                // The inspector shows the newly selected title once its font is up.
                return !rate.isEmpty() && typography && typography->isVisible()
                    && typography->fontMenu()->currentText() == c.font;
            },
            kWaitMs))
            << "font shown: " << (typography ? typography->fontMenu()->currentText().toStdString() : "none");
        EXPECT_EQ(rate, QStringLiteral("25 fps"));
        EXPECT_EQ(typography->fontMenu()->currentText(), c.font);
    }
    savePanelShots(find<ORYNInfoInspector>(), QStringLiteral("tour-title-info"));
}

// ---- the export's save panel

TEST_F(TourFindings, TheExportSavePanelOpensBesideTheProjectThenInTheLastExportFolder)
{
    openEditor([this] { writeStoryline({15}); });
    ExportEntryHandler entry(*session());
    const ExportDestination* web = nullptr;
    for (const ExportDestination& d : ExportDestination::all())
        if (d.id == QLatin1String("h264_web"))
            web = &d;
    ASSERT_NE(web, nullptr);

    // First export: beside the project package (the user cancels the panel).
    entry.executeExport(*web, std::nullopt);
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].startFolder,
              QFileInfo(QFileInfo(project.filePath).absolutePath()).absoluteFilePath());

    // Saved in a folder of the user's: the next panel opens there.
    const QString exports = root() + QStringLiteral("/Exports");
    ASSERT_TRUE(QDir().mkpath(exports));
    dialogs.saveAnswers = {exports + QStringLiteral("/Cut.mp4")};
    entry.executeExport(*web, std::nullopt);
    ASSERT_EQ(dialogs.saveRequests.size(), 2);
    ASSERT_TRUE(entry.isExporting());
    entry.cancelExport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !entry.isExporting(); }, kWaitMs));
    entry.executeExport(*web, std::nullopt);
    ASSERT_EQ(dialogs.saveRequests.size(), 3);
    EXPECT_EQ(dialogs.saveRequests[2].startFolder, exports);

    // A handler made later (a new window) remembers it; a folder that has gone
    // falls back to the project's.
    ExportEntryHandler later(*session());
    later.executeExport(*web, std::nullopt);
    ASSERT_EQ(dialogs.saveRequests.size(), 4);
    EXPECT_EQ(dialogs.saveRequests[3].startFolder, exports);
    ASSERT_TRUE(QDir(exports).removeRecursively());
    later.executeExport(*web, std::nullopt);
    ASSERT_EQ(dialogs.saveRequests.size(), 5);
    EXPECT_EQ(dialogs.saveRequests[4].startFolder, QFileInfo(project.filePath).absolutePath());
}

// ---- a blade after a dissolve

TEST_F(TourFindings, ABladeAfterADissolveLeavesTheDissolveOnItsOwnCut)
{
    // A (0..60) dissolves into B (60..120).
    Timeline timeline;
    timeline.id = QStringLiteral("t");
    timeline.frameRate = 30;
    for (int i = 0; i < 2; ++i) {
        Clip clip;
        clip.id = i == 0 ? QStringLiteral("A") : QStringLiteral("B");
        clip.assetId = QStringLiteral("asset");
        clip.name = clip.id;
        clip.timelineStartFrame = 60 * i;
        clip.durationFrames = 60;
        // B goes on where A leaves the file, so the dissolve has media on both sides.
        clip.sourceInFrame = 60 * i;
        clip.sourceOutFrame = 60 * i + 60;
        timeline.primaryStoryline.append(clip);
    }
    timeline.durationFrames = 120;
    {
        ClipDetails& a = timeline.primaryStoryline[0].editDetails();
        TransitionEffect dissolve;
        dissolve.type = QStringLiteral("dissolve");
        dissolve.durationFrames = 10;
        a.transitionOut = dissolve;
    }

    struct Path {
        const char* name;
        std::function<Timeline(const Timeline&)> blade;
    };
    const Path paths[] = {
        {"blade at playhead", [](const Timeline& t) { return BladeClipCommand(t, {QStringLiteral("A")}, 30).after(); }},
        {"blade all", [](const Timeline& t) { return BladeAllCommand(t, 30).after(); }},
        {"blade tool click",
         [](const Timeline& t) {
             qsizetype cut = 0;
             return StorylineStructureEdits::bladeNonGapClipsKeepingIDs(t, 30, &cut);
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const Timeline after = path.blade(timeline);
        QList<Clip> clips = after.primaryStoryline.toList();
        std::sort(clips.begin(), clips.end(),
                  [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
        ASSERT_EQ(clips.size(), 3);
        const Clip& left = clips[0];
        const Clip& right = clips[1];
        ASSERT_EQ(frames::endOf(left), 30);
        ASSERT_EQ(frames::endOf(right), 60);
        EXPECT_FALSE(left.details().transitionOut) << "the dissolve was copied onto the new cut";
        ASSERT_TRUE(right.details().transitionOut) << "the dissolve left its cut";
        EXPECT_EQ(right.details().transitionOut->durationFrames, 10);

        // The EDL holds one dissolve event (a "D" edit), over the old cut: centred on
        // it, it starts half its length before.
        const QStringList lines = EDLExporter::generate(after, QStringLiteral("Harbour")).split(u'\n');
        QStringList dissolves;
        for (const QString& line : lines)
            if (line.size() > 24 && line.at(0).isDigit() && line.mid(20, 4) == u"D   ")
                dissolves << line;
        ASSERT_EQ(dissolves.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_EQ(dissolves[0].mid(53, 11), EDLExporter::timecode(55, 30, false)) << dissolves[0].toStdString();
    }
}

// ---- sharpness in the export readiness check

TEST_F(TourFindings, TheReadinessCheckCallsOnlyTheBlurredClipsSoft)
{
    // Crisp test patterns and blurred copies of them, as a camera or a bad focus
    // would give them.
    struct Source {
        const char* tag;
        const char* lavfi;
        bool sharp;
    };
    const Source sources[] = {
        {"tour_testsrc2", "testsrc2=s=320x180:r=10:d=1", true},
        {"tour_smptebars", "smptebars=s=320x180:r=10:d=1", true},
        {"tour_testsrc2_gblur4", "testsrc2=s=320x180:r=10:d=1,gblur=sigma=4", false},
        {"tour_smptebars_boxblur", "smptebars=s=320x180:r=10:d=1,boxblur=6:2", false},
    };
    openEditor([&] {
        editStored([&](Project& p) {
            MediaFixtures media(fixtureCacheDir());
            Timeline& timeline = p.timelines.first();
            timeline.frameRate = 30;
            timeline.primaryStoryline.clear();
            p.mediaAssets.clear();
            qint64 start = 0;
            for (const Source& source : sources) {
                const QString file = media.lavfiH264(QLatin1String(source.tag), QLatin1String(source.lavfi));
                ASSERT_FALSE(file.isEmpty());
                MediaAsset asset;
                asset.id = QLatin1String(source.tag);
                asset.filePath = file;
                asset.name = asset.id;
                asset.durationFrames = 30;
                asset.frameRate = 30;
                p.mediaAssets.append(asset);
                Clip clip;
                clip.id = QStringLiteral("clip_") + asset.id;
                clip.assetId = asset.id;
                clip.name = asset.id;
                clip.timelineStartFrame = start;
                clip.durationFrames = 30;
                clip.sourceOutFrame = 30;
                start += 30;
                timeline.primaryStoryline.append(clip);
            }
            timeline.durationFrames = start;
        });
    });
    // The editor rates its clips in the background a moment after opening.
    scheduler.advance(EditorSession::kQualityScanDelayMs);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return store().analysis().clipQualityReports().size() == qsizetype(std::size(sources)); }, kWaitMs));
    const QMap<QString, ClipQualityReport> reports = store().analysis().clipQualityReports();
    for (const Source& source : sources) {
        const ClipQualityReport& report = reports.value(QStringLiteral("clip_") + QLatin1String(source.tag));
        EXPECT_EQ(report.sharpness >= 0.3, source.sharp) << source.tag << " reads " << report.sharpness;
    }

    // The check as the export runs it, on the whole storyline, then on its sharp
    // and its blurred clips alone.
    const Timeline whole = *store().currentTimeline();
    const auto keep = [&](bool sharp, bool soft) {
        Timeline t = whole;
        t.primaryStoryline.clear();
        qint64 start = 0;
        for (const Source& source : sources)
            if ((source.sharp && sharp) || (!source.sharp && soft))
                for (Clip c : whole.primaryStoryline)
                    if (c.assetId == QLatin1String(source.tag)) {
                        c.timelineStartFrame = start;
                        start += c.durationFrames;
                        t.primaryStoryline.append(c);
                    }
        t.durationFrames = start;
        return t;
    };
    struct Case {
        const char* name;
        Timeline timeline;
        const char* title; // empty: no soft-footage warning at all
        const char* detail;
    };
    const Case cases[] = {
        {"all four", keep(true, true), "2 clips below sharpness threshold",
         "50% of clips scored below sharpness 0.3 — footage may appear soft or blurry in export."},
        {"the sharp ones", keep(true, false), "", ""},
        {"the blurred ones", keep(false, true), "2 clips below sharpness threshold",
         "100% of clips scored below sharpness 0.3 — footage may appear soft or blurry in export."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ExportReadinessChecker::Issue> issues =
            ExportReadinessChecker::check(c.timeline, std::nullopt, reports, store().mediaAssets());
        QList<ExportReadinessChecker::Issue> soft;
        for (const auto& issue : issues)
            if (issue.title.contains(QStringLiteral("sharpness")))
                soft.append(issue);
        if (!*c.title) {
            EXPECT_TRUE(soft.isEmpty()) << soft.value(0).title.toStdString();
            continue;
        }
        ASSERT_EQ(soft.size(), 1);
        EXPECT_EQ(soft[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(soft[0].detail, QString::fromUtf8(c.detail));
        EXPECT_EQ(soft[0].severity, ExportReadinessChecker::Severity::warning);
    }
    // And the sheet the Export button opens says the same of the open project.
    ExportEntryHandler entry(*session());
    entry.beginShareExport();
    const auto shown = std::count_if(
        entry.exportReadinessIssues().cbegin(), entry.exportReadinessIssues().cend(),
        [](const auto& issue) { return issue.title == QStringLiteral("2 clips below sharpness threshold"); });
    EXPECT_EQ(shown, 1);
}

// ---- a project card's picture

TEST_F(TourFindings, AProjectCardShowsAFrameOfTheProjectsFirstClip)
{
    // A project whose first clip is a solid orange, after a gap; one with no media;
    // one whose only media file has gone.
    MediaFixtures media(fixtureCacheDir());
    const QString orange =
        media.lavfiH264(QStringLiteral("tour_orange"), QStringLiteral("color=c=0xE07020:s=320x180:r=10:d=1"));
    const QString blue =
        media.lavfiH264(QStringLiteral("tour_blue"), QStringLiteral("color=c=0x2050D0:s=320x180:r=10:d=1"));
    ASSERT_FALSE(orange.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    const auto withClips = [](Project& p, const QList<std::pair<QString, qint64>>& files) {
        Timeline& timeline = p.timelines.first();
        timeline.frameRate = 30;
        timeline.primaryStoryline.clear();
        p.mediaAssets.clear();
        for (qsizetype i = 0; i < files.size(); ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("a%1").arg(i);
            asset.filePath = files[i].first;
            asset.name = asset.id;
            asset.durationFrames = 30;
            asset.frameRate = 30;
            p.mediaAssets.append(asset);
            Clip clip;
            clip.id = QStringLiteral("c%1").arg(i);
            clip.assetId = asset.id;
            clip.timelineStartFrame = files[i].second;
            clip.durationFrames = 30;
            clip.sourceOutFrame = 30;
            // Stored out of time order: the earliest in time is the first clip.
            timeline.primaryStoryline.append(clip);
            timeline.durationFrames = std::max(timeline.durationFrames, files[i].second + 30);
        }
    };
    project = newProject(QStringLiteral("Orange"));
    editStored([&](Project& p) { withClips(p, {{blue, 60}, {orange, 15}}); });
    const ProjectCatalogItem coloured = project;
    const ProjectCatalogItem empty = newProject(QStringLiteral("Nothing Yet"));
    project = newProject(QStringLiteral("Gone"));
    editStored([&](Project& p) { withClips(p, {{root() + QStringLiteral("/gone.mp4"), 0}}); });
    const ProjectCatalogItem gone = project;
    for (const ProjectCatalogItem& item : {coloured, empty, gone})
        ASSERT_FALSE(item.thumbnailPath) << "no thumbnail file: the card draws its own";

    FakeScheduler clock;
    ProjectBrowserView browser({}, clock);
    browser.resize(1000, 640);
    browser.setInputs({coloured, empty, gone}, std::nullopt, std::nullopt, QUrl::fromLocalFile(root()));
    browser.show();
    ASSERT_TRUE(settlePanel([&] { return !browser.thumbnails().isLoading(); }, kWaitMs));
    ProjectCardView* card = browser.card(coloured.id);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->hasThumbnail());
    EXPECT_FALSE(browser.card(empty.id)->hasThumbnail());
    EXPECT_FALSE(browser.card(gone.id)->hasThumbnail()) << "missing media keeps the placeholder";

    // The card's picture area (its top) is orange at 1x and 2x.
    for (const qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage shot = WidgetSnapshot::render(card, dpr, Qt::black);
        ASSERT_FALSE(shot.isNull());
        const QColor c = shot.pixelColor(shot.width() / 4, int(40 * dpr));
        EXPECT_NEAR(c.red(), 0xE0, 12);
        EXPECT_NEAR(c.green(), 0x70, 12);
        EXPECT_NEAR(c.blue(), 0x20, 12);
    }
    savePanelShots(card, QStringLiteral("tour-project-card-frame"));
    savePanelShots(&browser, QStringLiteral("tour-project-browser-frames"));

    // Drawn once per version: the same version is answered from what was kept even
    // with its media gone; a newer version draws again.
    ProjectThumbnailLoader& loader = browser.thumbnails();
    const QString moved = orange + QStringLiteral(".moved");
    ASSERT_TRUE(QFile::rename(orange, moved));
    QList<bool> delivered;
    QObject::connect(&loader, &ProjectThumbnailLoader::loaded, &browser, [&](const QString& path, const QImage& image) {
        if (path == coloured.filePath)
            delivered.append(!image.isNull());
    });
    const QSize size = browser.thumbnailRequestSize();
    loader.requestProjectFrame(coloured.filePath, coloured.updatedAtISO8601, size);
    ASSERT_TRUE(settlePanel([&] { return !loader.isLoading(); }, kWaitMs));
    loader.requestProjectFrame(coloured.filePath, coloured.updatedAtISO8601 + QStringLiteral("+1"), size);
    ASSERT_TRUE(settlePanel([&] { return !loader.isLoading(); }, kWaitMs));
    ASSERT_TRUE(QFile::rename(moved, orange));
    EXPECT_EQ(delivered, (QList<bool>{true, false}));
}

} // namespace
} // namespace oryn::test
