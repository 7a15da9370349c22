#include "App/Editor/EditorSheetFlags.h"
#include "EditorLayoutTestFixture.h"

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/EditorAppearance.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/UI/EditorAccountChip.h"
#include "App/Editor/UI/EditorEmptyStateOverlay.h"
#include "App/Editor/UI/EditorProjectLoadOverlay.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "App/Editor/UI/ORYNSaveVersionSheet.h"
#include "App/Editor/UI/ORYNToolbar.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/Editor/UI/ToolbarTimecodeField.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Media/ThumbnailCache.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Milestones/UI/WhatsNewDialog.h"
#include "Views/Components/DraftBadge.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Creator/StyleLibrary/ORYNCreatorStyleDashboard.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"
#include "Views/Panels/AI/Inspector/ORYNAIInspectorTab.h"
#include "Views/Panels/AI/SmartFinishing/ORYNSmartFinishingQuickPanel.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QVariantAnimation>

namespace oryn {
namespace {

using test::EditorLayoutTest;

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

/// The smallest rectangle holding every pixel where two pictures of one size differ.
QRect differingArea(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    QRect area;
    for (int row = 0; row < std::min(x.height(), y.height()); ++row)
        for (int column = 0; column < std::min(x.width(), y.width()); ++column)
            if (x.pixel(column, row) != y.pixel(column, row))
                area |= QRect(column, row, 1, 1);
    return area;
}

void save(QWidget* widget, const QString& name)
{
    // Every view as it settles, not as far as its syncs have come in this turn.
    SyncCoalescer::flushAll();
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = rendersDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

TEST_F(EditorLayoutTest, RendersTheWindowWithAProjectOfGeneratedMedia)
{
    for (const QSize size : {QSize(1200, 760), QSize(1920, 1080)}) {
        openWindow(mediaProject(12), size);
        ASSERT_TRUE(waitForOpen());
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->thumbnailCache().cache().size() == 4; }, kWaitMs));
        session->store().setSelectedClipIDs({QStringLiteral("clip2")});
        session->store().setSelectedClipIDs({QStringLiteral("clip2"), QStringLiteral("clip3")});
        ViewerPlayer& player = window->viewerZone()->panel()->player();
        QSignalSpy frames(&player, &ViewerPlayer::frameReady);
        session->store().seek(150);
        session->playbackEngine().setPlayheadFrame(150);
        window->syncNow();
        // The frame may be drawn inside the calls above (a cached picture).
        while (player.currentFrame().frame != 150)
            ASSERT_TRUE(frames.wait(kWaitMs)) << "the viewer never showed frame 150";
        session->showStatus(QStringLiteral("Imported 4 files."), WorkspaceActionTone::success);
        QApplication::processEvents();
        window->syncNow();
        // The geometry this window hands its zones.
        const EditorWindowState& w = session->windowState();
        EXPECT_EQ(window->browserZone()->width(), int(w.browserWidth));
        EXPECT_EQ(window->inspectorZone()->width(), int(w.inspectorWidth));
        EXPECT_EQ(window->timelineZone()->height(), int(w.timelineHeight));
        EXPECT_EQ(window->timelineZone()->width(), size.width() - int(w.sidebarWidth) - 1);
        EXPECT_EQ(w.measuredTimelineWidth, EditorWindowRules::timelinePanelWidth(size.width(), w));
        EXPECT_FALSE(window->emptyStateOverlay()->isVisible());
        EXPECT_TRUE(window->statusBanner()->isVisible());
        save(window.get(), QStringLiteral("editor-%1x%2").arg(size.width()).arg(size.height()));
        window.reset();
        actions.reset();
        session->close();
        session->waitForBackgroundWork();
        session.reset();
    }
}

TEST_F(EditorLayoutTest, RendersTheFreshProjectAndLoadingOverlays)
{
    Project empty = mediaProject(0);
    empty.mediaAssets.clear();
    openWindow(empty, QSize(1200, 760));
    window->syncNow();
    EXPECT_TRUE(window->projectLoadOverlay()->isVisible());
    EXPECT_FALSE(window->emptyStateOverlay()->isVisible()) << "never while loading";
    save(window.get(), QStringLiteral("editor-loading"));
    ASSERT_TRUE(waitForOpen());
    window->syncNow();
    EXPECT_FALSE(window->projectLoadOverlay()->isVisible());
    EXPECT_TRUE(window->emptyStateOverlay()->isVisible());
    save(window.get(), QStringLiteral("editor-empty"));
    window->emptyStateOverlay()->closeButton()->click();
    window->syncNow();
    EXPECT_FALSE(window->emptyStateOverlay()->isVisible());
    EXPECT_TRUE(session->windowState().emptyStateOverlayDismissed);
}

/// Counts the z-order changes one widget is told of.
class ZOrderChanges : public QObject {
public:
    explicit ZOrderChanges(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ZOrderChange)
            ++count;
        return false;
    }
};

// The load overlay goes once the views have taken the project in, on a turn of its
// own, without a test syncing the window; a later sync leaves the overlays where
// they lie: raising them again would repaint the whole main content at every sync.
TEST_F(EditorLayoutTest, TheLoadOverlayGoesAfterTheViewsHaveSyncedAndSyncsLeaveTheOverlaysInPlace)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->projectLoadOverlay()->isVisible(); }, kWaitMs));
    SyncCoalescer::flushAll();
    QCoreApplication::processEvents();
    ZOrderChanges load(window->projectLoadOverlay());
    ZOrderChanges layer(window->floatingPanelLayer());
    window->syncNow();
    session->store().setSelectedClipIDs({QStringLiteral("clip1")});
    window->syncNow();
    EXPECT_EQ(load.count, 0);
    EXPECT_EQ(layer.count, 0);
    QObjectList children = window->mainContent()->children();
    ASSERT_GE(children.size(), 3);
    EXPECT_EQ(children.at(children.size() - 3), window->emptyStateOverlay());
    EXPECT_EQ(children.at(children.size() - 2), window->projectLoadOverlay());
    EXPECT_EQ(children.last(), window->floatingPanelLayer());
    // A widget put over them puts them back on top at the next sync.
    auto* late = new QWidget(window->mainContent());
    late->show();
    window->syncNow();
    children = window->mainContent()->children();
    EXPECT_EQ(children.last(), window->floatingPanelLayer());
    EXPECT_EQ(children.at(children.size() - 2), window->projectLoadOverlay());
}

TEST_F(EditorLayoutTest, TheCreatorStyleLibraryOpensFromItsFlagAndClosesItself)
{
    LocalCreatorStyleLibrary library(&defaults);
    LocalCreatorStyleLibrary::setShared(&library);
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    const QString flag = QStringLiteral("showCreatorStyleLibrary");
    ASSERT_TRUE(window->hasSheetContent(flag));
    session->updateWindowState([](EditorWindowState& w) { w.showCreatorStyleLibrary = true; });
    window->syncNow();
    auto* sheet = qobject_cast<ORYNCreatorStyleDashboard*>(window->presentedSheet(flag));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->model().displayedCurated().size(), library.curatedProfiles().size());
    save(window.get(), QStringLiteral("editor-creator-style-library"));
    sheet->closeButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().showCreatorStyleLibrary);
    EXPECT_EQ(window->presentedSheet(flag), nullptr);
    window.reset();
    LocalCreatorStyleLibrary::setShared(nullptr);
}

TEST_F(EditorLayoutTest, SheetsOpenAndCloseFromTheirFlags)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    const QString version = QStringLiteral("showSaveVersionSheet");
    // A sheet this build has no content for yet (the first such flag).
    QString bare;
    for (const EditorSheetFlags::Entry& entry : EditorSheetFlags::all())
        if (bare.isEmpty() && !window->hasSheetContent(QString::fromLatin1(entry.name)))
            bare = QString::fromLatin1(entry.name);
    const auto bareFlag = EditorSheetFlags::flagNamed(bare);
    EXPECT_TRUE(window->hasSheetContent(version));
    EXPECT_TRUE(window->hasSheetContent(QStringLiteral("showKeyboardRemapper")));
    EXPECT_FALSE(window->setSheetContent(QStringLiteral("showSilencePanel"), [](QWidget* p) { return new QLabel(p); }));

    // Flag on: the sheet shows; Escape closes it and clears the flag.
    NamedVersionActions::begin(*session);
    window->syncNow();
    auto* sheet = qobject_cast<ORYNSaveVersionSheet*>(window->presentedSheet(version));
    ASSERT_NE(sheet, nullptr);
    save(window.get(), QStringLiteral("editor-save-version-sheet"));
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Rough cut"));
    EXPECT_EQ(session->windowState().saveVersionNameDraft, QStringLiteral("Rough cut"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showSaveVersionSheet);
    window->syncNow();
    EXPECT_EQ(window->presentedSheet(version), nullptr);

    // Its Cancel clears the flag too; a flag set elsewhere opens it again.
    session->updateWindowState([](EditorWindowState& w) { w.showSaveVersionSheet = true; });
    window->syncNow();
    sheet = qobject_cast<ORYNSaveVersionSheet*>(window->presentedSheet(version));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("Rough cut"));
    sheet->cancelButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().showSaveVersionSheet);
    EXPECT_EQ(window->presentedSheet(version), nullptr);

    // The account chip's "Sign In" opens the sign-in sheet; its Cancel closes it.
    const QString signIn = QStringLiteral("showAccountSignInSheet");
    ASSERT_TRUE(window->hasSheetContent(signIn));
    auto* chip = window->toolbarZone()->accountChip();
    ASSERT_TRUE(chip->signInButton()->isEnabled());
    chip->signInButton()->click();
    window->syncNow();
    auto* signInSheet = qobject_cast<AccountSignInSheet*>(window->presentedSheet(signIn));
    ASSERT_NE(signInSheet, nullptr);
    save(window.get(), QStringLiteral("editor-sign-in-sheet"));
    signInSheet->cancelButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().showAccountSignInSheet);
    EXPECT_EQ(window->presentedSheet(signIn), nullptr);

    // A flag without content shows nothing; once content is given, the flag drives it.
    if (!bareFlag)
        return; // every sheet of the window has its content
    session->updateWindowState([&](EditorWindowState& w) { w.** bareFlag = true; });
    window->syncNow();
    EXPECT_EQ(window->presentedSheet(bare), nullptr);
    ASSERT_TRUE(window->setSheetContent(bare, [](QWidget* p) { return new QLabel(QStringLiteral("Keys"), p); }));
    window->syncNow();
    EXPECT_NE(window->presentedSheet(bare), nullptr);
    session->updateWindowState([&](EditorWindowState& w) { w.** bareFlag = false; });
    window->syncNow();
    EXPECT_EQ(window->presentedSheet(bare), nullptr);
}

TEST_F(EditorLayoutTest, TheTimecodeFieldCommitsOnReturnAndCancelsOnEscape)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    ToolbarTimecodeField* field = window->toolbarZone()->toolbar()->timecodeField();
    EditorStore& store = session->store();
    store.seek(45);
    window->toolbarZone()->syncNow();
    EXPECT_EQ(field->displayButton()->text(), QStringLiteral("00:00:01:15"));

    field->displayButton()->click();
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(field->editor()->text(), QStringLiteral("00:00:01:15"));
    field->editor()->clear();
    QTest::keyClicks(field->editor(), QStringLiteral("2:00"));
    QTest::keyClick(field->editor(), Qt::Key_Escape);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(store.playheadFrame(), 45);

    field->displayButton()->click();
    EXPECT_EQ(field->editor()->text(), QStringLiteral("00:00:01:15")) << "pre-filled again, not 2:00";
    field->editor()->clear();
    QTest::keyClicks(field->editor(), QStringLiteral("1:00"));
    // Losing the focus keeps the editor open.
    window->toolbarZone()->toolbar()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(field->isEditing());
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(store.playheadFrame(), 30);

    field->displayButton()->click();
    field->editor()->setText(QStringLiteral("-1:00"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_EQ(store.playheadFrame(), 0) << "below zero seeks to 0";
    store.seek(12);
    field->displayButton()->click();
    field->editor()->setText(QStringLiteral("abc"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(store.playheadFrame(), 12) << "no value: no seek";
}

TEST_F(EditorLayoutTest, ZonesFollowTheirSlotsAndFocusMode)
{
    openWindow(mediaProject(3), QSize(1400, 800));
    ASSERT_TRUE(waitForOpen());
    window->syncNow();
    QApplication::processEvents();
    const int viewerWide = window->viewerZone()->width();
    session->updateWindowState([](EditorWindowState& w) { w.showInspector = false; });
    window->syncNow();
    QApplication::processEvents();
    EXPECT_FALSE(window->inspectorZone()->isVisible());
    EXPECT_EQ(window->viewerZone()->width(), viewerWide + int(session->windowState().inspectorWidth) + 1);

    // Escape outside focus mode changes nothing; inside it leaves the mode.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().isViewerFocused);
    EditorWindowRules::toggleFocusedViewer(*session);
    window->syncNow();
    EXPECT_FALSE(window->sidebarZone()->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    window->syncNow();
    EXPECT_FALSE(session->windowState().isViewerFocused);
    EXPECT_TRUE(window->inspectorZone()->isVisible());
    EXPECT_TRUE(window->sidebarZone()->isVisible());

    // Dropped-in content fills its zone.
    auto* browser = new QLabel(QStringLiteral("Browser"));
    window->setBrowserContent(browser);
    EXPECT_EQ(window->browserZone()->content(), browser);
    auto* layerChild = new QWidget(window->floatingPanelLayer());
    layerChild->setGeometry(40, 40, 200, 120);
    layerChild->show();
    QApplication::processEvents();
    EXPECT_TRUE(window->floatingPanelLayer()->isVisible());
    EXPECT_EQ(window->floatingPanelLayer()->childAt(QPoint(400, 400)), nullptr);
}

// A panel host is made in the floating layer and hides itself at once, as the
// editor's host does while no panel is open: the layer never shows for it, so the
// window under the layer is not repainted whole on that turn. A child shown later
// shows the layer.
TEST_F(EditorLayoutTest, AChildHiddenAsItIsMadeNeverShowsTheFloatingLayer)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    QApplication::processEvents();
    QWidget* layer = window->floatingPanelLayer();
    ASSERT_FALSE(layer->isVisible());
    struct ShowCounter : QObject {
        int shows = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            shows += event->type() == QEvent::Show;
            return false;
        }
    } counter;
    layer->installEventFilter(&counter);
    struct HidesItself : QWidget {
        explicit HidesItself(QWidget* parent)
            : QWidget(parent)
        {
            setGeometry(parent->rect());
            setVisible(false);
        }
    };
    auto* host = new HidesItself(layer);
    QApplication::processEvents();
    EXPECT_EQ(counter.shows, 0);
    EXPECT_FALSE(layer->isVisible());
    host->setGeometry(40, 40, 200, 120);
    host->show();
    QApplication::processEvents();
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(counter.shows, 1);
    host->hide();
    QApplication::processEvents();
    EXPECT_FALSE(layer->isVisible());
    layer->removeEventFilter(&counter);
}

TEST_F(EditorLayoutTest, TheToolbarAnswersItsButtons)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    ORYNToolbar* toolbar = window->toolbarZone()->toolbar();
    window->toolbarZone()->syncNow();
    EXPECT_EQ(toolbar->undoButton()->toolTip().left(4), QStringLiteral("Undo"));
    EXPECT_EQ(ORYNToolbar::undoTooltip(true, 1), QStringLiteral("Undo (1 step)"));
    EXPECT_EQ(ORYNToolbar::undoTooltip(true, 3), QStringLiteral("Undo (3 steps)"));
    EXPECT_EQ(ORYNToolbar::undoTooltip(false, 0), QStringLiteral("Undo"));
    EXPECT_EQ(ORYNToolbar::swatchColors(QStringLiteral("Film")), ORYNToolbar::swatchColors(QStringLiteral("Film")));

    toolbar->showZoomPicker();
    ASSERT_NE(toolbar->zoomPicker(), nullptr);
    toolbar->zoomPicker()->findChild<QAbstractButton*>(QStringLiteral("zoom150"))->click();
    EXPECT_EQ(session->windowState().viewerZoom, 150);
    toolbar->showZoomPicker();
    toolbar->zoomPicker()->findChild<QAbstractButton*>(QStringLiteral("zoomFit"))->click();
    EXPECT_EQ(session->windowState().viewerZoom, 66);
    window->toolbarZone()->syncNow();
    EXPECT_EQ(toolbar->zoomButton()->text(), QStringLiteral("66% View"));

    session->store().setSelectedClipIDs({QStringLiteral("clip0"), QStringLiteral("clip1")});
    window->toolbarZone()->syncNow();
    EXPECT_FALSE(toolbar->selectionChip()->isHidden());
    session->store().setSelectedClipIDs({QStringLiteral("clip0")});
    window->toolbarZone()->syncNow();
    EXPECT_TRUE(toolbar->selectionChip()->isHidden());

    EditorAppearance::setChromeRaw(session->defaults(), QStringLiteral("pro"));
    window->toolbarZone()->syncNow();
    EXPECT_TRUE(toolbar->aiButton()->isHidden());
    EditorAppearance::setChromeRaw(session->defaults(), QString());
    window->toolbarZone()->syncNow();
    EXPECT_FALSE(toolbar->aiButton()->isHidden());
}

// The bar's visible parts, in its own coordinates, named for a failure message.
QList<std::pair<QString, QRect>> visibleParts(const ORYNToolbar& toolbar)
{
    QList<std::pair<QString, QRect>> parts;
    const auto name = [](const QWidget* w) -> QString {
        return QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() + u' ' + w->toolTip();
    };
    for (QWidget* group : toolbar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!group->isVisible())
            continue;
        if (group == toolbar.titleView()) {
            parts.append({QStringLiteral("the project name"), group->geometry()});
            continue;
        }
        for (QWidget* part : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (part->isVisible())
                parts.append({name(part), QRect(part->mapTo(&toolbar, QPoint(0, 0)), part->size())});
    }
    return parts;
}

// At every window width the editor allows, the bar's parts lie side by side: the
// project name is elided (or left out) rather than drawn under the AI button.
TEST_F(EditorLayoutTest, TheToolbarLaysOutWithoutOverlapDownToTheSmallestWindow)
{
    ORYNToolbar toolbar(ORYNToolbarCallbacks{}, nullptr, clock);
    ORYNToolbarInputs inputs;
    inputs.projectName = QStringLiteral("Harbour documentary, second assembly with the director's notes");
    inputs.showSavedBadge = true;
    inputs.loopEnabled = true;
    inputs.selectedClipCount = 3;
    inputs.creatorStyleLabel = QStringLiteral("Calm Explainer");
    inputs.hasCloudJobs = true;
    inputs.activeCloudJobs = 2;
    const QString outDir = test::buildDir() + QStringLiteral("/ui-toolbar");
    QDir().mkpath(outDir);
    struct Case {
        const char* name;
        bool allChips;
        QString projectName;
    };
    const Case cases[] = {{"every chip, a long name", true, inputs.projectName},
                          {"no chips, a long name", false, inputs.projectName},
                          {"every chip, a short name", true, QStringLiteral("Film")}};
    // 960: a 1080p screen at twice the scale, the smallest the window gets.
    for (const int width : {960, 1024, 1366, 1920}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " " + c.name);
            ORYNToolbarInputs shown = inputs;
            shown.projectName = c.projectName;
            if (!c.allChips) {
                shown.showSavedBadge = shown.loopEnabled = shown.hasCloudJobs = false;
                shown.selectedClipCount = 0;
                shown.creatorStyleLabel.clear();
            }
            toolbar.setInputs(shown);
            toolbar.resize(width, ORYNToolbar::kHeight);
            toolbar.show();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            const auto parts = visibleParts(toolbar);
            for (qsizetype i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(toolbar.rect().contains(parts[i].second)) << parts[i].first.toStdString();
                for (qsizetype j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(parts[i].second.intersects(parts[j].second))
                        << parts[i].first.toStdString() << " and " << parts[j].first.toStdString();
            }
            // The name shows where there is room for it, whole where it is short.
            if (width >= 1366 || c.projectName.size() < 8) {
                EXPECT_TRUE(toolbar.titleView()->isVisible());
            }
            if (c.allChips && c.projectName == inputs.projectName) {
                for (const qreal ratio : {1.0, 2.0})
                    EXPECT_TRUE(WidgetSnapshot::savePng(
                        &toolbar, outDir + QStringLiteral("/toolbar-%1@%2x.png").arg(width).arg(ratio), ratio));
            }
        }
    }
}

TEST_F(EditorLayoutTest, ToolbarButtonsAreOffUntilTheirCommandsAreBound)
{
    // No command center: each command button is there, titled and keyed from the
    // registry, but off and saying why.
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    ORYNToolbar* toolbar = window->toolbarZone()->toolbar();
    window->toolbarZone()->syncNow();
    for (const char* id : {"undo", "redo", "importMedia", "showKeywords", "toggleFavorite", "exportProject",
                           "openAIInspector", "showProjectNotesPanel", "toggleBrowser", "toggleInspector"}) {
        const QString name = QString::fromLatin1(id);
        ASSERT_NE(toolbar->commandControl(name), nullptr) << id;
        EXPECT_EQ(toolbar->commandBlockedReason(name), QStringLiteral("Not available in this window")) << id;
    }
    const QString import = toolbar->commandControl(QStringLiteral("importMedia"))->toolTip();
    EXPECT_TRUE(import.startsWith(QStringLiteral("Import Media\u2026"))) << import.toStdString();
    EXPECT_TRUE(import.endsWith(QStringLiteral("(Ctrl+I)"))) << import.toStdString();
    const bool showInspector = session->windowState().showInspector;
    toolbar->commandControl(QStringLiteral("toggleInspector"))->click();
    EXPECT_EQ(session->windowState().showInspector, showInspector);
}

TEST_F(EditorLayoutTest, ToolbarButtonsRunTheirCommandsById)
{
    wireCommands = true;
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    ORYNToolbar* toolbar = window->toolbarZone()->toolbar();
    window->toolbarZone()->syncNow();
    for (const char* id : {"importMedia", "showKeywords", "toggleFavorite", "exportProject", "openAIInspector",
                           "toggleBrowser", "toggleInspector"}) {
        const QString name = QString::fromLatin1(id);
        EXPECT_EQ(toolbar->commandBlockedReason(name), std::nullopt) << id;
        EXPECT_TRUE(toolbar->commandControl(name)->isEnabled()) << id;
    }
    EXPECT_EQ(toolbar->commandBlockedReason(QStringLiteral("undo")), QStringLiteral("Nothing to undo"));
    // Project notes is a sheet this window may lack: its button follows the slot.
    const QString notes = QStringLiteral("showProjectNotesPanel");
    EXPECT_EQ(toolbar->commandBlockedReason(notes).has_value(), !commandCenter.hasAction(notes));
    EXPECT_EQ(toolbar->commandControl(notes)->isEnabled(), commandCenter.hasAction(notes));

    const bool sidebar = session->windowState().showSidebar;
    toolbar->commandControl(QStringLiteral("toggleBrowser"))->click();
    EXPECT_EQ(session->windowState().showSidebar, !sidebar);
    toolbar->commandControl(QStringLiteral("toggleInspector"))->click();
    EXPECT_FALSE(session->windowState().showInspector);
    toolbar->commandControl(QStringLiteral("openAIInspector"))->click();
    EXPECT_TRUE(session->windowState().showInspector);
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::ai);
    toolbar->commandControl(QStringLiteral("showKeywords"))->click();
    EXPECT_TRUE(session->windowState().showTimelineIndex);
    EXPECT_EQ(session->windowState().timelineIndexTab, QStringLiteral("tags"));

    // Undo follows the store: on after an edit, and a click undoes it.
    ASSERT_TRUE(session->store().setClipsSemanticRole({QStringLiteral("clip0")}, QStringLiteral("music")));
    window->toolbarZone()->syncNow();
    EXPECT_EQ(toolbar->commandBlockedReason(QStringLiteral("undo")), std::nullopt);
    EXPECT_TRUE(toolbar->undoButton()->toolTip().startsWith(QStringLiteral("Undo (1 step)")))
        << toolbar->undoButton()->toolTip().toStdString();
    toolbar->undoButton()->click();
    EXPECT_FALSE(session->store().canUndo());
    window->toolbarZone()->syncNow();
    EXPECT_EQ(toolbar->commandBlockedReason(QStringLiteral("undo")), QStringLiteral("Nothing to undo"));
    EXPECT_EQ(toolbar->commandBlockedReason(QStringLiteral("redo")), std::nullopt);
    save(toolbar, QStringLiteral("toolbar-commands"));
}

TEST_F(EditorLayoutTest, TheBannerAndTheAIToastFollowTheSession)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    session->showStatus(QStringLiteral("2 clips are offline."), WorkspaceActionTone::warning);
    window->syncNow();
    ASSERT_TRUE(window->statusBanner()->isVisible());
    EXPECT_EQ(window->statusBanner()->status().message, QStringLiteral("2 clips are offline."));
    window->statusBanner()->closeButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->workspaceStatus().has_value());
    EXPECT_FALSE(window->statusBanner()->isVisible());

    // The toast needs a result as well as its flag.
    session->updateWindowState([](EditorWindowState& w) { w.aiToastVisible = true; });
    window->syncNow();
    EXPECT_EQ(window->aiToast(), nullptr);
    session->updateWindowState([](EditorWindowState& w) {
        AIEditResult result;
        result.success = true;
        result.appliedCommandName = QStringLiteral("Trim Silence");
        result.affectedClipIDs = {QStringLiteral("clip0"), QStringLiteral("clip1")};
        result.message = QStringLiteral("Removed 4 pauses.");
        w.aiToastResult = result;
    });
    window->syncNow();
    ASSERT_NE(window->aiToast(), nullptr);
    const QRect toast = window->aiToast()->geometry();
    EXPECT_EQ(window->width() - toast.right() - 1, 20);
    // In the corner column, clear of the quick-action button in the command bar's row.
    const QWidget* quickActions = window->findChild<QWidget*>(QStringLiteral("ORYNQuickActionFAB"));
    ASSERT_NE(quickActions, nullptr);
    EXPECT_FALSE(toast.intersects(quickActions->geometry()));
    EXPECT_EQ(window->height() - toast.bottom() - 1, 20 + 64 + 12);
    save(window.get(), QStringLiteral("editor-ai-toast"));
    qobject_cast<ORYNAIResultToast*>(window->aiToast())->closeButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().aiToastVisible);
    EXPECT_EQ(window->aiToast(), nullptr);
}

TEST_F(EditorLayoutTest, APendingAIDraftShowsItsBadgeOverTheViewer)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    window->syncNow();
    EXPECT_EQ(window->viewerZone()->draftBadge(), nullptr);
    AIEditPlan plan;
    plan.id = QStringLiteral("plan1");
    plan.title = QStringLiteral("Tighten the intro");
    plan.operations = {AIEditOperation{}, AIEditOperation{}};
    session->store().analysis().setPendingAIDraft(plan);
    window->viewerZone()->syncNow();
    auto* badge = qobject_cast<ORYNDraftBadge*>(window->viewerZone()->draftBadge());
    ASSERT_NE(badge, nullptr);
    badge->applyButton()->click();
    EXPECT_TRUE(session->windowState().isToolPanelOpen(QStringLiteral("showAIDraftReviewPanel")));
    // Reject drops the draft, and the badge goes with it.
    ASSERT_TRUE(badge->rejectButton()->isEnabled());
    badge->rejectButton()->click();
    EXPECT_FALSE(session->store().analysis().pendingAIDraft());
    window->viewerZone()->syncNow();
    EXPECT_EQ(window->viewerZone()->draftBadge(), nullptr);
}

// The window the application opens fills itself a step per turn: the sheets that
// menus and keys open at once, then the toolbar, the viewer and the timeline zone,
// the timeline index, the browser, the inspector with the floating panel host and
// the sheets presented at open, each on a turn of its own. Each
// zone comes where its empty place was, so nothing moves as it comes, and in the
// end the window holds, and shows, what filling it at once gives.
TEST_F(EditorLayoutTest, ZonesFilledOverTurnsEndLikeZonesFilledAtOnce)
{
    const auto contents = [this] {
        return QList<bool>{
            window->hasToolbarZone(),
            window->hasViewerZone(),
            window->hasTimelineZone() && window->hasSheetContent(QStringLiteral("showAngleEditor")),
            window->findChild<ORYNTimelineIndexPanel*>() != nullptr,
            window->findChild<QStackedWidget*>(QStringLiteral("browserZoneContent")) != nullptr,
            window->findChild<ORYNInspectorPanel*>() != nullptr && window->findChild<FloatingPanelHost*>() != nullptr,
            window->sheetsShown(),
        };
    };
    const auto places = [this] {
        const auto at = [this](QWidget* w) { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); };
        return QList<QRect>{at(window->mainContent()), at(window->browserZone()), at(window->inspectorZone())};
    };
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    const QList<bool> atOnce = contents();
    const qsizetype steps = atOnce.size();
    EXPECT_EQ(atOnce, QList<bool>(steps, true));
    // Pictured without the release notes a first start presents: whether the corner
    // button lies over or under their dim layer depends on when the window last
    // changed size, not on how it was filled.
    const auto picture = [this] {
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        SyncCoalescer::flushAll();
        QApplication::processEvents();
        // The viewer's fades run on the wall clock: pictured at their ends.
        window->viewerZone()->panel()->finishAnimations();
        // So do endless loops (the empty inspector's bobbing arrow): pictured at their start.
        for (QVariantAnimation* loop : window->findChildren<QVariantAnimation*>())
            if (loop->loopCount() < 0 && loop->state() == QAbstractAnimation::Running)
                loop->setCurrentTime(0);
        return window->grab().toImage();
    };
    SyncCoalescer::flushAll();
    QApplication::processEvents();
    const QList<QRect> placesAtOnce = places();
    const QRect zonesAtOnce[] = {window->toolbarZone()->geometry(), window->viewerZone()->geometry(),
                                 window->timelineZone()->geometry()};
    const QImage pictureAtOnce = picture();
    window.reset();

    fillOverTurns = true;
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    EXPECT_EQ(contents(), QList<bool>(steps, false)) << "no zone is made before the event loop turns";
    EXPECT_TRUE(window->hasSheetContent(QStringLiteral("showKeyboardHelp")));
    EXPECT_TRUE(window->hasSheetContent(QStringLiteral("showProjectNotesPanel")));
    EXPECT_EQ(places(), placesAtOnce) << "the zones not made yet hold their places";
    const QString holds[] = {QStringLiteral("toolbarZoneHold"), QStringLiteral("viewerZoneHold"),
                             QStringLiteral("timelineZoneHold")};
    for (int zone = 0; zone < 3; ++zone) {
        auto* hold = window->findChild<QWidget*>(holds[zone]);
        ASSERT_NE(hold, nullptr) << holds[zone].toStdString();
        EXPECT_EQ(hold->geometry(), zonesAtOnce[zone]) << holds[zone].toStdString();
    }
    // One more step on each turn that makes one, in their order.
    QList<bool> expected(steps, false);
    for (int turn = 0; turn < 100 && expected != atOnce; ++turn) {
        QCoreApplication::processEvents();
        const QList<bool> now = contents();
        if (now == expected)
            continue;
        expected[expected.indexOf(false)] = true;
        ASSERT_EQ(now, expected) << "turn " << turn;
        EXPECT_EQ(places(), placesAtOnce) << "turn " << turn;
    }
    EXPECT_EQ(contents(), atOnce);
    for (const QString& hold : holds)
        EXPECT_EQ(window->findChild<QWidget*>(hold), nullptr) << hold.toStdString();
    SyncCoalescer::flushAll();
    QApplication::processEvents();
    EXPECT_EQ(window->toolbarZone()->geometry(), zonesAtOnce[0]);
    EXPECT_EQ(window->viewerZone()->geometry(), zonesAtOnce[1]);
    EXPECT_EQ(window->timelineZone()->geometry(), zonesAtOnce[2]);
    const QImage pictureOverTurns = picture();
    EXPECT_EQ(pictureOverTurns.size(), pictureAtOnce.size());
    EXPECT_EQ(differingArea(pictureOverTurns, pictureAtOnce), QRect());
    save(window.get(), QStringLiteral("editor-filled-over-turns"));

    // A window closed halfway is not filled any further.
    window.reset();
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    QCoreApplication::processEvents();
    window.reset();
    for (int turn = 0; turn < 100; ++turn)
        QCoreApplication::processEvents();
}

// The timeline zone comes in stages while the window fills: made, laid out under
// its held place, then put there. Under the hold it is not drawn at all; once in,
// it shows the whole timeline, a box for every clip, and an edit made on the next
// turn lands in the canvas as it does in the store.
TEST_F(EditorLayoutTest, TheTimelineZoneFilledInStagesShowsEveryClipAndTakesAnEditAtOnce)
{
    fillOverTurns = true;
    // Watched from the start: the window goes on filling while the project loads,
    // so on a slow machine the zone can show before the load is over.
    struct Watch : QObject {
        bool sawUnderHold = false;
        bool placedAsHeld = true;
        int paintedUnderHold = 0;
        static QWidget* holdOf(QObject* object)
        {
            auto* widget = qobject_cast<QWidget*>(object);
            return widget ? widget->window()->findChild<QWidget*>(QStringLiteral("timelineZoneHold")) : nullptr;
        }
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show) {
                if (auto* zone = qobject_cast<EditorTimelineZone*>(object)) {
                    if (QWidget* hold = holdOf(zone)) {
                        sawUnderHold = true;
                        placedAsHeld = placedAsHeld && zone->geometry() == hold->geometry();
                    }
                }
            } else if (event->type() == QEvent::Paint) {
                auto* widget = qobject_cast<QWidget*>(object);
                for (QWidget* w = widget; w; w = w->parentWidget()) {
                    if (qobject_cast<EditorTimelineZone*>(w)) {
                        paintedUnderHold += holdOf(widget) != nullptr;
                        break;
                    }
                }
            }
            return false;
        }
    } watch;
    QApplication::instance()->installEventFilter(&watch);
    auto unwatch = qScopeGuard([&] { QApplication::instance()->removeEventFilter(&watch); });
    openWindow(mediaProject(40), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    for (int turn = 0; turn < 200 && !window->sheetsShown(); ++turn) {
        QCoreApplication::processEvents();
        auto* hold = window->findChild<QWidget*>(QStringLiteral("timelineZoneHold"));
        auto* zone = window->findChild<EditorTimelineZone*>();
        // Grabbing the window paints what would be on screen: nothing of the zone.
        if (hold && window->hasTimelineZone() && zone && zone->isVisible())
            window->grab();
    }
    const bool sawUnderHold = watch.sawUnderHold;
    const int paintedUnderHold = watch.paintedUnderHold;
    EXPECT_TRUE(watch.placedAsHeld) << "the zone showed elsewhere than its held place";
    ASSERT_TRUE(window->sheetsShown());
    EXPECT_TRUE(sawUnderHold) << "the zone was never laid out under its hold";
    EXPECT_EQ(paintedUnderHold, 0);
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("timelineZoneHold")), nullptr);

    TimelineCanvasView* canvas = window->timelineZone()->canvas();
    SyncCoalescer::flushAll();
    QApplication::processEvents();
    ASSERT_EQ(canvas->geometry().entries().size(), 40);
    const double contentWidth = canvas->geometry().entries().constLast().rect.right();
    // Fitted to the canvas's width, as a timeline opened into a made window is.
    EXPECT_LE(contentWidth, canvas->width() + 1.0) << "the whole timeline is in view";
    EXPECT_GT(contentWidth, canvas->width() * 0.9);

    const Timeline before = *session->store().currentTimeline();
    const Clip& third = before.primaryStoryline.at(2);
    session->store().execute(std::make_shared<const TrimClipCommand>(
        before, third.id, TimelineTrimEdge::end, third.timelineStartFrame + third.durationFrames - 10, true));
    QApplication::processEvents();
    const Clip& trimmed = session->store().currentTimeline()->primaryStoryline.at(2);
    ASSERT_EQ(trimmed.durationFrames, third.durationFrames - 10);
    const ClipBox& box = canvas->geometry().entries().at(2);
    EXPECT_EQ(box.clipID, third.id);
    EXPECT_EQ(box.endFrame, trimmed.timelineStartFrame + trimmed.durationFrames);
    EXPECT_NEAR(box.rect.width(), double(trimmed.durationFrames) * canvas->geometry().pixelsPerFrame(), 0.5);
    save(window.get(), QStringLiteral("editor-timeline-filled-in-stages"));
}

// A zone asked for before its turn (a test, a caller that cannot wait) is made
// there and then, in its place; its turn makes no second one.
TEST_F(EditorLayoutTest, AZoneAskedForBeforeItsTurnIsMadeAtOnceAndOnlyOnce)
{
    fillOverTurns = true;
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    ASSERT_FALSE(window->hasTimelineZone());
    EditorTimelineZone* early = window->timelineZone();
    ASSERT_NE(early, nullptr);
    EXPECT_TRUE(window->hasTimelineZone());
    EXPECT_FALSE(window->hasViewerZone());
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("timelineZoneHold")), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->sheetsShown(); }, kWaitMs));
    EXPECT_EQ(window->timelineZone(), early);
    EXPECT_EQ(window->findChildren<EditorTimelineZone*>().size(), 1);
    EXPECT_EQ(window->findChildren<EditorViewerZone*>().size(), 1);
    EXPECT_EQ(window->findChildren<EditorToolbarZone*>().size(), 1);
    // The timeline's actions reached the zone made early.
    EXPECT_NE(early->precisionEditor(), nullptr);
}

// A project read before the timeline zone is made opens with its whole timeline in
// view, as one read after it: the zone fits it once the canvas has its width.
TEST_F(EditorLayoutTest, AProjectReadBeforeTheTimelineZoneIsMadeOpensWholeInView)
{
    fillOverTurns = true;
    openWindow(mediaProject(12), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->sheetsShown(); }, kWaitMs));
    QApplication::processEvents();
    const double fitted = session->store().viewState().timelinePixelsPerFrame();
    const int width = window->timelineZone()->canvas()->width();
    ASSERT_GT(width, 0);

    openSessionFirst = true;
    openWindow(mediaProject(12), QSize(1200, 760));
    ASSERT_FALSE(session->isProjectLoading());
    ASSERT_FALSE(window->hasTimelineZone());
    const double before = session->store().viewState().timelinePixelsPerFrame();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->sheetsShown(); }, kWaitMs));
    QApplication::processEvents();
    EXPECT_EQ(window->timelineZone()->canvas()->width(), width);
    EXPECT_DOUBLE_EQ(session->store().viewState().timelinePixelsPerFrame(), fitted);
    EXPECT_NE(before, fitted) << "the fit is the zone's doing";
}

// A small project can be read, and the session bind its commands, before the window
// has had a turn: the sheets those commands open are there by then, so none is left
// unbound.
TEST_F(EditorLayoutTest, CommandsBoundBeforeTheWindowsFirstTurnOpenItsSheets)
{
    fillOverTurns = true;
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    wiring.panelAvailable = [this](const QString& flag) { return window->hasSheetContent(flag); };
    actions->configure(wiring);
    wireEditorCommands(*session, commandCenter, wiring);
    EXPECT_TRUE(commandCenter.hasAction(QStringLiteral("showKeyboardHelp")));
    EXPECT_TRUE(commandCenter.hasAction(QStringLiteral("showProjectNotesPanel")));
    ASSERT_TRUE(commandCenter.call(QStringLiteral("showKeyboardHelp")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->sheetsShown(); }, kWaitMs));
    window->syncNow();
    EXPECT_NE(window->presentedSheet(QStringLiteral("showKeyboardHelp")), nullptr);
    unwireEditorCommands(commandCenter, wiring);
}

// A key pressed, or a menu item chosen, before the zone it shows its result in
// exists does what it says: the zone, once made, shows it.
TEST_F(EditorLayoutTest, ACommandRunBeforeItsZoneExistsShowsInTheZoneOnceMade)
{
    wireCommands = true;
    openSessionFirst = true;
    fillOverTurns = true;
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_FALSE(window->hasTimelineZone());
    ASSERT_FALSE(session->windowState().showTimelineIndex);
    ASSERT_TRUE(commandCenter.call(QStringLiteral("toggleTimelineIndex")));
    EXPECT_TRUE(session->windowState().showTimelineIndex);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->sheetsShown(); }, kWaitMs));
    SyncCoalescer::flushAll();
    QApplication::processEvents();
    auto* index = window->timelineZone()->findChild<ORYNTimelineIndexPanel*>();
    ASSERT_NE(index, nullptr);
    EXPECT_TRUE(index->isVisible());
}

// The release notes a first launch presents are built once the zones are in, on
// a turn of their own, not while the window is being made; asked for directly
// (a test, a render) they are there at once.
TEST_F(EditorLayoutTest, ASheetPresentedAtOpenComesAfterTheZones)
{
    const QString notes = QStringLiteral("showWhatsNew");
    fillOverTurns = true;
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    ASSERT_TRUE(session->windowState().showWhatsNew);
    EXPECT_EQ(window->presentedSheet(notes), nullptr);
    for (int turn = 0; turn < 100 && !window->findChild<FloatingPanelHost*>(); ++turn) {
        QCoreApplication::processEvents();
        EXPECT_EQ(window->presentedSheet(notes), nullptr) << "turn " << turn;
    }
    ASSERT_NE(window->findChild<FloatingPanelHost*>(), nullptr);
    // Built and laid out hidden on one turn, then shown as it was built on a later one:
    // its building and its first paint never share a turn.
    QPointer<WhatsNewDialog> built;
    for (int turn = 0; turn < 100 && !window->presentedSheet(notes); ++turn) {
        QCoreApplication::processEvents();
        if (!built && (built = window->findChild<WhatsNewDialog*>())) {
            EXPECT_EQ(window->presentedSheet(notes), nullptr) << "turn " << turn;
            EXPECT_FALSE(built->isVisible());
            EXPECT_EQ(built->width(), 440);
        }
    }
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(window->presentedSheet(notes), built.data());
    EXPECT_TRUE(built->isVisible());
    EXPECT_TRUE(window->sheetsShown());

    window.reset();
    openWindow(mediaProject(3), QSize(1200, 760), {}, false);
    window->syncNow();
    EXPECT_NE(window->presentedSheet(notes), nullptr);
}

TEST_F(EditorLayoutTest, TheBrowserZoneShowsTheAIControlsWhileAnalysisIsChosen)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    window->syncNow();
    auto* zone = window->findChild<QStackedWidget*>(QStringLiteral("browserZoneContent"));
    ASSERT_NE(zone, nullptr);
    EXPECT_NE(qobject_cast<ORYNBrowserPanel*>(zone->currentWidget()), nullptr);
    session->updateWindowState([](EditorWindowState& w) { w.sidebarSection = ORYNSidebarSection::analysis; });
    auto* controls = qobject_cast<ORYNAIControlsPanel*>(zone->currentWidget());
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->objectName(), QStringLiteral("browserAIControls"));
    // Its commands reach the window's typed-command router, so they are offered.
    controls->syncNow();
    const QList<QPushButton*>& buttons = controls->commandButtons();
    EXPECT_TRUE(std::any_of(buttons.cbegin(), buttons.cend(), [](QPushButton* b) { return b->isEnabled(); }));
    SyncCoalescer::flushAll();
    EXPECT_NE(window->findChild<ORYNAIControlsPanel*>(QStringLiteral("sidebarAIControls")), nullptr);
    session->updateWindowState([](EditorWindowState& w) { w.sidebarSection = ORYNSidebarSection::libraries; });
    EXPECT_NE(qobject_cast<ORYNBrowserPanel*>(zone->currentWidget()), nullptr);
}

// The inspector's AI tab, opened from the toolbar, sends its commands to the
// window's router: a quick command edits the timeline as one named step, and the
// command without a handler stays disabled.
TEST_F(EditorLayoutTest, TheAIInspectorTabSendsItsCommandsToTheWindowsRouter)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    // The learning question was answered before, so commands run at once.
    AILearningConsentStore::save(AILearningConsentState::declined, session->defaults());
    session->updateWindowState([](EditorWindowState& w) {
        w.showInspector = true;
        w.inspectorTab = ORYNInspectorTab::ai;
    });
    auto* inspector = window->findChild<ORYNInspectorPanel*>();
    ASSERT_NE(inspector, nullptr);
    inspector->syncNow();
    EXPECT_TRUE(inspector->tabButton(ORYNInspectorTab::ai)->isEnabled());
    auto* tab = qobject_cast<ORYNAIInspectorTab*>(inspector->aiTab());
    ASSERT_NE(tab, nullptr);
    tab->syncNow();
    const qsizetype before = session->store().undoStack().size();
    QAbstractButton* transitions = tab->control(QStringLiteral("quick_Transitions"));
    ASSERT_NE(transitions, nullptr);
    ASSERT_TRUE(transitions->isEnabled());
    transitions->click();
    EXPECT_EQ(session->store().undoStack().size(), before + 1);
    tab->control(QStringLiteral("moreCommands"))->click();
    tab->syncNow();
    EXPECT_FALSE(tab->control(QStringLiteral("quick_New Window"))->isEnabled());
    SyncCoalescer::flushAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GE(tab->height(), tab->minimumSizeHint().height()) << "the column scrolls, never squeezes";
    save(window.get(), QStringLiteral("editor-ai-inspector-tab"));
}

// A floating panel's commands reach the window's typed-command router: smart
// finishing, opened from its menu flag, offers its controls.
TEST_F(EditorLayoutTest, FloatingPanelsSendTheirCommandsToTheWindowsRouter)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    session->updateWindowState(
        [](EditorWindowState& w) { w.openToolPanels.insert(QStringLiteral("showSmartFinishingPanel")); });
    ORYNSmartFinishingQuickPanel* panel = nullptr;
    for (int turn = 0; turn < 50 && !panel; ++turn) {
        QCoreApplication::processEvents();
        clock.advance(100);
        panel = window->findChild<ORYNSmartFinishingQuickPanel*>();
    }
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->variantsButton()->isEnabled());
    EXPECT_TRUE(panel->styleChips().first()->isEnabled());
}

// Opening a 100-clip project leaves the GUI thread free: the call returns before
// the package is read, every decode runs on workers, and the views take the project
// in when it arrives. (How long the GUI thread is held while a project opens is a
// speed goal: the window benchmark measures it, with 10,000 clips.)
TEST_F(EditorLayoutTest, OpeningAHundredClipProjectNeverStallsTheGuiThread)
{
    const Project project = mediaProject(100);
    QThread* gui = QThread::currentThread();
    QAtomicInt decodesOnGui = 0;
    QAtomicInt decodes = 0;
    EditorSessionServices services;
    services.thumbnailExtractor = [&](const QUrl& url) {
        decodes.ref();
        if (QThread::currentThread() == gui)
            decodesOnGui.ref();
        return ThumbnailCache::extract(url, ThumbnailCache::kTileSize, ThumbnailCache::kFrameInterval);
    };

    openWindow(project, QSize(1920, 1080), services, false);
    QApplication::processEvents();
    session->open();
    // The open returns before the package is read: reading and decoding are a job's.
    EXPECT_TRUE(session->isProjectLoading());
    EXPECT_FALSE(session->store().project());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !session->isProjectLoading() && session->thumbnailCache().cache().size() == 4; }, kWaitMs));
    SyncCoalescer::flushAll();
    EXPECT_EQ(session->store().currentTimeline()->primaryStoryline.size(), 100);
    EXPECT_GE(decodes.loadRelaxed(), 4);
    EXPECT_EQ(decodesOnGui.loadRelaxed(), 0);
    // The views have taken the project in: the timeline counts the clips and the
    // browser holds the assets' tiles.
    EXPECT_TRUE(window->timelineZone()->panel()->header()->factTexts().contains(QStringLiteral("100 clips")));
    const auto* browser = window->findChild<ORYNBrowserPanel*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->displayAssets().size(), project.mediaAssets.size());
    EXPECT_NE(browser->itemWidget(QStringLiteral("asset0")), nullptr);
}

} // namespace
} // namespace oryn
