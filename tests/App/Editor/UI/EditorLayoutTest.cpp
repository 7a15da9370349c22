#include "EditorLayoutTestFixture.h"

#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/UI/EditorAccountChip.h"
#include "App/Editor/UI/EditorEmptyStateOverlay.h"
#include "App/Editor/UI/EditorProjectLoadOverlay.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/ORYNSaveVersionSheet.h"
#include "App/Editor/UI/ORYNToolbar.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/Editor/UI/ToolbarTimecodeField.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "Core/Models/AIEditPlan.h"
#include "Core/Store/EditorStore.h"
#include "Media/ThumbnailCache.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Views/Components/DraftBadge.h"
#include "Views/Components/StatusWidgets.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <ctime>

namespace oryn {
namespace {

using test::EditorLayoutTest;

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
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
        QSignalSpy frames(&window->viewerZone()->panel()->player(), &ViewerPlayer::frameReady);
        session->store().seek(150);
        session->playbackEngine().setPlayheadFrame(150);
        window->syncNow();
        frames.wait(10000);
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

TEST_F(EditorLayoutTest, SheetsOpenAndCloseFromTheirFlags)
{
    openWindow(mediaProject(3), QSize(1200, 760));
    ASSERT_TRUE(waitForOpen());
    const QString version = QStringLiteral("showSaveVersionSheet");
    const QString remapper = QStringLiteral("showKeyboardRemapper");
    EXPECT_TRUE(window->hasSheetContent(version));
    EXPECT_FALSE(window->hasSheetContent(remapper));
    EXPECT_FALSE(window->setSheetContent(QStringLiteral("showSilencePanel"), [](QWidget* p) { return new QLabel(p); }));

    // Flag on: the sheet shows; Escape closes it and clears the flag.
    session->beginSaveVersion();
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
    session->updateWindowState([](EditorWindowState& w) { w.showKeyboardRemapper = true; });
    window->syncNow();
    EXPECT_EQ(window->presentedSheet(remapper), nullptr);
    ASSERT_TRUE(window->setSheetContent(remapper, [](QWidget* p) { return new QLabel(QStringLiteral("Keys"), p); }));
    window->syncNow();
    EXPECT_NE(window->presentedSheet(remapper), nullptr);
    session->updateWindowState([](EditorWindowState& w) { w.showKeyboardRemapper = false; });
    window->syncNow();
    EXPECT_EQ(window->presentedSheet(remapper), nullptr);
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

    session->setChromeRaw(QStringLiteral("pro"));
    window->toolbarZone()->syncNow();
    EXPECT_TRUE(toolbar->aiButton()->isHidden());
    session->setChromeRaw(QString());
    window->toolbarZone()->syncNow();
    EXPECT_FALSE(toolbar->aiButton()->isHidden());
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
    EXPECT_EQ(window->height() - toast.bottom() - 1, 20);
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
    session->store().setPendingAIDraft(plan);
    window->viewerZone()->syncNow();
    auto* badge = qobject_cast<ORYNDraftBadge*>(window->viewerZone()->draftBadge());
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->rejectButton()->isEnabled()) << "rejecting has no handler yet";
    badge->applyButton()->click();
    EXPECT_TRUE(session->windowState().isToolPanelOpen(QStringLiteral("showAIDraftReviewPanel")));
    session->store().setPendingAIDraft(std::nullopt);
    window->viewerZone()->syncNow();
    EXPECT_EQ(window->viewerZone()->draftBadge(), nullptr);
}

// CPU time the calling thread has used, in nanoseconds.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Measures the longest stretch of work the GUI thread does without turning its
// event loop, apart from painting: a 1 ms timer marks each turn, and the work
// between two ticks is the GUI thread's own CPU time over that gap, less the time
// spent in paint events (drawing the window is not the open's work; decoding and
// file reads are, and they belong on workers). CPU time rather than wall time, so
// that the scheduler handing the core to another process on a busy machine is not
// taken for work of ours; the wall-clock gaps are printed as well.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_clock.start();
        m_ticker.setInterval(1);
        // A coarse timer may be held back by other work of the loop and merge turns.
        m_ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_ticker, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        qApp->installEventFilter(this);
        m_last = threadCpuNs();
        m_lastWall = m_clock.nsecsElapsed();
        m_paint = 0;
        m_worst = m_worstWall = 0;
        m_ticker.start();
    }
    void stop()
    {
        m_ticker.stop();
        qApp->removeEventFilter(this);
    }
    qint64 worstNs() const { return m_worst; }
    qint64 worstWallNs() const { return m_worstWall; }
    qint64 elapsedMs() const { return m_clock.elapsed(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const bool painting = event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest
            || event->type() == QEvent::UpdateLater;
        if (painting == m_inPaint)
            return false;
        const qint64 now = threadCpuNs();
        if (painting)
            m_paintStart = now;
        else
            m_paint += now - m_paintStart;
        m_inPaint = painting;
        return false;
    }

private:
    void tick()
    {
        const qint64 now = threadCpuNs();
        const qint64 wall = m_clock.nsecsElapsed();
        m_worst = std::max(m_worst, now - m_last - m_paint);
        m_worstWall = std::max(m_worstWall, wall - m_lastWall);
        m_paint = 0;
        m_last = now;
        m_lastWall = wall;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_lastWall = 0;
    qint64 m_paint = 0;
    qint64 m_paintStart = 0;
    bool m_inPaint = false;
    qint64 m_worst = 0;
    qint64 m_worstWall = 0;
};

// Opening a 100-clip project leaves the GUI thread free: every decode and file read
// runs on workers, and no turn of the event loop outside painting takes longer than
// a frame.
TEST_F(EditorLayoutTest, OpeningAHundredClipProjectNeverStallsTheGuiThread)
{
    // Made before the measurement, so the fixture's encodes are not counted.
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

    // The window is built and drawn first: the measurement is of the open.
    openWindow(project, QSize(1920, 1080), services, false);
    QApplication::processEvents();
    StallMeter meter;
    meter.start();
    session->open();
    // Waits in a plain event loop: QTest's waits sleep between turns, which would
    // count as stalls here.
    QEventLoop loop;
    QTimer check;
    bool settled = false;
    qint64 settledAt = 0;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool done = !session->isProjectLoading() && session->thumbnailCache().cache().size() == 4;
        if (done && !settled) {
            settled = true;
            settledAt = meter.elapsedMs();
        }
        // A little longer, so the work the open schedules last is measured too.
        if (settled && meter.elapsedMs() - settledAt > 200)
            loop.quit();
    });
    check.start(5);
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    meter.stop();
    ASSERT_TRUE(settled);
    EXPECT_EQ(session->store().currentTimeline()->primaryStoryline.size(), 100);
    EXPECT_GE(decodes.loadRelaxed(), 4);
    EXPECT_EQ(decodesOnGui.loadRelaxed(), 0);
    // The measured period covers the views taking the project in: as it ends, the
    // timeline counts the clips and the browser holds the assets' tiles.
    EXPECT_TRUE(window->timelineZone()->panel()->header()->factTexts().contains(QStringLiteral("100 clips")));
    const auto* browser = window->findChild<ORYNBrowserPanel*>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->displayAssets().size(), project.mediaAssets.size());
    EXPECT_NE(browser->itemWidget(QStringLiteral("asset0")), nullptr);
    // The open itself (reading, decoding, caches) stays far under a frame, and so
    // does each turn of the views rebuilding for the opened project.
    constexpr qint64 kBoundNs = 1'000'000'000 / 60;
    std::cout << "longest GUI-thread work between event-loop turns while opening: " << meter.worstNs() / 1000
              << " us of CPU outside painting (longest wall-clock gap " << meter.worstWallNs() / 1000 << " us)\n";
    EXPECT_LE(meter.worstNs(), kBoundNs) << "the GUI thread was blocked for " << meter.worstNs() / 1000 << " us";
}

} // namespace
} // namespace oryn
