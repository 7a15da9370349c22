#include "App/Editor/UI/ORYNEditorLayout.h"

#include "App/Editor/UI/CreatorStyleLibrarySheet.h"
#include "App/Editor/UI/HubSheets.h"
#include "App/Editor/UI/MilestoneSheets.h"
#include "App/Editor/UI/ORYNAICommandBar.h"
#include "App/Editor/UI/SettingsSheets.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SplitHandle.h"

#include "AI/Controls/AIConsentGate.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorSheetFlags.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/MediaImportHandler.h"
#include "App/Editor/NamedVersionActions.h"
#include "App/Editor/SaveFrameHandler.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/UI/EditorEmptyStateOverlay.h"
#include "App/Editor/UI/EditorProjectLoadOverlay.h"
#include "App/Editor/UI/EditorTimelineZone.h"
#include "App/Editor/UI/EditorToolbarZone.h"
#include "App/Editor/UI/EditorViewerZone.h"
#include "App/Editor/UI/EditorZoneSlot.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "App/Editor/UI/ORYNRecoveryBanner.h"
#include "App/Editor/UI/ORYNSaveVersionSheet.h"
#include "App/Editor/UI/ORYNToolbar.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/PerformanceHUD.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/ORYNAIResultToast.h"
#include "Views/Components/PerformanceHUDOverlay.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/TimelineCanvasView.h"
#include "Views/Editor/Viewer/ORYNTransportControls.h"
#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Views/Panels/AI/Consent/ORYNAIConsentSheet.h"
#include "Views/Panels/AI/RemovalConfirmation/ORYNAIRemovalConfirmationSheet.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace {

constexpr int kViewerMinimumWidth = 160;

// Stacks `widgets` over their siblings, the last on top. QWidget::raise() repaints
// all that the raised widget covers whenever it is not its parent's last child, so
// raising these one by one repaints the whole main content even when they are in
// place already; they are raised only when they are not.
void raiseInOrder(QWidget* parent, std::initializer_list<QWidget*> widgets)
{
    const QObjectList& children = parent->children();
    const auto count = qsizetype(widgets.size());
    if (children.size() >= count
        && std::equal(widgets.begin(), widgets.end(), children.end() - count,
                      [](QWidget* widget, QObject* child) { return widget == child; }))
        return;
    for (QWidget* widget : widgets)
        widget->raise();
}

// A transparent layer over the main content that takes clicks only where one of
// its children lies, so the zones below stay usable around floating panels.
class PassThroughLayer : public QWidget {
public:
    explicit PassThroughLayer(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("floatingPanelLayer"));
        updateMask();
    }

protected:
    bool event(QEvent* event) override
    {
        // The panel host covers the whole layer and takes clicks only on its panels:
        // the layer follows its region, or it would take every click the host lets through.
        if (event->type() == QEvent::ChildPolished) {
            auto* host = qobject_cast<FloatingPanelHost*>(static_cast<QChildEvent*>(event)->child());
            if (host && !m_hosts.contains(host)) {
                m_hosts.append(host);
                connect(host, &FloatingPanelHost::clickableRegionChanged, this, [this] { scheduleMaskUpdate(); });
                scheduleMaskUpdate();
            }
        }
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            auto* child = static_cast<QChildEvent*>(event)->child();
            if (event->type() == QEvent::ChildAdded && child->isWidgetType())
                child->installEventFilter(this);
            scheduleMaskUpdate();
        }
        return QWidget::event(event);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        // A child shown or hidden while the layer itself is hidden (as it is while it
        // has nothing to show) gets no Show or Hide, only these.
        case QEvent::ShowToParent:
        case QEvent::HideToParent: scheduleMaskUpdate(); break;
        default: break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    /// Children are made, placed, shown and hidden several times in one turn while
    /// panels are built: the layer follows what they show at the end of the turn, so
    /// a child made and hidden at once never shows the layer (and repaints the
    /// window under it) for that turn.
    void scheduleMaskUpdate()
    {
        if (m_maskUpdatePending)
            return;
        m_maskUpdatePending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_maskUpdatePending = false;
                updateMask();
            },
            Qt::QueuedConnection);
    }
    void updateMask()
    {
        QRegion region;
        for (QObject* object : children()) {
            auto* w = qobject_cast<QWidget*>(object);
            if (!w || w->isHidden())
                continue;
            if (auto* host = qobject_cast<FloatingPanelHost*>(w))
                region += host->clickableRegion().translated(host->pos());
            else
                region += w->geometry();
        }
        // An empty mask would mean "no mask" (the whole layer); a hidden layer takes nothing.
        setVisible(!region.isEmpty());
        if (!region.isEmpty())
            setMask(region);
    }

    bool m_maskUpdatePending = false;
    QList<QPointer<FloatingPanelHost>> m_hosts;
};

// A zone's held place, drawn in the window's own colour and opaque: a zone shown
// under it is laid out (and fitted to its size) but not drawn until the hold goes.
class OpaqueHold : public QWidget {
public:
    explicit OpaqueHold(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::bgDeep());
    }
};

// A zone made hidden, shown under the hold of its place, where it will stay: it is
// polished, laid out and fitted to its size on this turn, and drawn only once the
// hold goes. Nothing when the zone is in its place already.
void showUnderHold(QWidget* hold, QWidget* zone)
{
    if (!hold || !zone->isHidden())
        return;
    zone->setGeometry(hold->geometry());
    zone->stackUnder(hold);
    zone->show();
}

AIResultToastInput toastInput(const AIEditResult& result)
{
    AIResultToastInput in;
    in.success = result.success;
    in.appliedCommandName = result.appliedCommandName;
    in.affectedClipCount = result.affectedClipIDs.size();
    in.skippedClipCount = result.skippedClipIDs.size();
    in.message = result.message;
    return in;
}

} // namespace

ORYNEditorLayout::ORYNEditorLayout(EditorSession& session, EditorShellActions* actions, EditorLayoutServices services,
                                   QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_actions(actions)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("ORYNEditorLayout"));
    // Takes the focus when a click lands on no control, so its shortcuts work; the Tab
    // key passes it by, since nothing on it would show the focus.
    setFocusPolicy(Qt::ClickFocus);
    installSessionSheets();
    installAISheets();
    // Before the toolbar, whose approval bell opens the inbox and whose cloud button opens the queue.
    HubSheets::install(*this);
    SettingsSheets::install(*this);
    MilestoneSheets::install(*this);
    CreatorStyleLibrarySheet::install(*this);

    buildStack();
    watchSession();
    sync();
    syncBanner();
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it)
        if (const auto flag = EditorSheetFlags::flagNamed(it.key()); flag && session.windowState().**flag)
            m_openingSheets.append(it.value());
}

void ORYNEditorLayout::installSessionSheets()
{
    // The version and sign-in sheets are built; the others are dropped in as their views land.
    setSheetContent(QStringLiteral("showSaveVersionSheet"), [s = &m_session](QWidget* host) -> QWidget* {
        Binding<QString> draft{[s] { return s->windowState().saveVersionNameDraft; },
                               [s](const QString& text) {
                                   s->updateWindowState(
                                       [&text](EditorWindowState& w) { w.saveVersionNameDraft = text; });
                               }};
        return new ORYNSaveVersionSheet(
            std::move(draft), [s] { NamedVersionActions::commit(*s); }, [s] { NamedVersionActions::cancel(*s); }, host);
    });

    AccountStore* accounts = m_services.accounts ? m_services.accounts : &AccountStore::shared();
    setSheetContent(QStringLiteral("showAccountSignInSheet"), [s = &m_session, accounts](QWidget* host) -> QWidget* {
        auto* sheet = new AccountSignInSheet(
            *accounts, [s] { s->updateWindowState([](EditorWindowState& w) { w.showAccountSignInSheet = false; }); },
            host);
        // Shown inside the window's sheet layer, not as a window of its own.
        sheet->setWindowFlags(Qt::Widget);
        return sheet;
    });
}

// The sheets the AI commands ask their questions in.
void ORYNEditorLayout::installAISheets()
{
    // The learning question the AI command gate raises before the first command; the
    // gate stores the answer, closes the sheet and runs the command it held.
    setSheetContent(QStringLiteral("showAIConsentSheet"), [s = &m_session](QWidget* host) -> QWidget* {
        QPointer<EditorSession> weak(s);
        auto gate = [weak]() -> AIConsentGate* { return weak ? &AICommandRouter::of(*weak).consentGate() : nullptr; };
        return new ORYNAIConsentSheet(
            [gate] {
                if (AIConsentGate* g = gate())
                    g->agree();
            },
            [gate] {
                if (AIConsentGate* g = gate())
                    g->decline();
            },
            host);
    });

    // The question a language-model reading that would remove most of the programme
    // waits on; the free-text task applies or drops the edit and closes the sheet.
    setSheetContent(QStringLiteral("showAIRemovalConfirmation"), [s = &m_session](QWidget* host) -> QWidget* {
        QPointer<EditorSession> weak(s);
        auto task = [weak]() -> AIFreeTextTask* { return weak ? &AICommandRouter::of(*weak).freeTextTask() : nullptr; };
        auto contents = [task] {
            const std::optional<AIFreeTextTask::Removal> removal = task() ? task()->removal() : std::nullopt;
            if (!removal)
                return ORYNAIRemovalConfirmationSheet::Contents{
                    {}, QStringLiteral("Nothing waits to be removed."), {}, {}};
            return ORYNAIRemovalConfirmationSheet::Contents{removal->editName, removal->summary(), removal->removed,
                                                            removal->shortened};
        };
        auto* sheet = new ORYNAIRemovalConfirmationSheet(
            contents(),
            [task] {
                if (AIFreeTextTask* t = task())
                    t->answerRemoval(true);
            },
            [task] {
                if (AIFreeTextTask* t = task())
                    t->answerRemoval(false);
            },
            host);
        // A newer question may replace the shown one before the sheet closes.
        if (AIFreeTextTask* t = task())
            QObject::connect(t, &AIFreeTextTask::removalQuestionChanged, sheet,
                             [sheet, contents] { sheet->setContents(contents()); });
        return sheet;
    });
}

// The toolbar's place, the status line's row, the main content and the HUD.
void ORYNEditorLayout::buildStack()
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The toolbar is made on a turn of its own; its strip is the bar and the rule under it.
    m_toolbarHold = new QWidget(this);
    m_toolbarHold->setObjectName(QStringLiteral("toolbarZoneHold"));
    m_toolbarHold->setFixedHeight(ORYNToolbar::kHeight + 1);
    stack->addWidget(m_toolbarHold);
    // The status line has a row of its own under the toolbar, kept while no message
    // shows: it covers none of the zones' controls, and the zones never jump while a
    // message comes and goes, so a click lands where the pointer was aimed.
    m_bannerRow = new QWidget(this);
    m_bannerRow->setObjectName(QStringLiteral("statusLineRow"));
    m_bannerRow->setFixedHeight(ORYNWorkspaceStatusBanner::kHeight);
    auto* bannerBox = new QVBoxLayout(m_bannerRow);
    bannerBox->setContentsMargins(0, 0, 0, 0);
    m_banner = new ORYNWorkspaceStatusBanner(
        {}, [s = &m_session] { s->statusBanner().dismiss(); }, m_bannerRow);
    bannerBox->addWidget(m_banner);
    m_banner->hide();
    stack->addWidget(m_bannerRow);
    stack->addWidget(buildMainContent(), 1);

    PerformanceHUD& hud = m_services.performanceHUD ? *m_services.performanceHUD : PerformanceHUD::shared();
    auto* hudView = new ORYNPerformanceHUDOverlay(hud, this);
    hudView->setAttribute(Qt::WA_TransparentForMouseEvents);
    new OverlayAnchor(hudView, this, Qt::AlignBottom | Qt::AlignLeft, QMargins(12, 0, 0, 12));
    m_hud = hudView;
}

// What wakes the layout's sync, and the load overlay's going.
void ORYNEditorLayout::watchSession()
{
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    // The load overlay goes once the views have taken the project in and drawn it
    // under the overlay: its going then repaints the whole window and nothing else.
    m_loadOverlayHide = new SyncCoalescer(this, [this] { m_loadOverlay->setVisible(m_session.isProjectLoading()); });
    m_loadOverlayHide->setWaitsForOthers(true);
    // The turn a project arrives in asks for much drawing under the overlay; the
    // views' syncs it asked for come on a turn after that drawing.
    connect(&m_session, &EditorSession::projectOpened, this, [] { SyncCoalescer::deferWaiting(); });
    // Zone sizes, the toast and the sheets; a playhead tick or a panel toggle does not wake it.
    m_sync->observe(&m_session.windowNotices(), &EditorWindowNotices::layoutChanged);
    m_sync->observe(&m_session.windowNotices(), &EditorWindowNotices::sheetsChanged);
    m_sync->observe(&m_session, &EditorSession::isProjectLoadingChanged);
    m_sync->observe(&m_session, &EditorSession::projectOpened);
    m_sync->observe(&m_session, &EditorSession::pendingRecoveryChanged);
    m_sync->observe(&m_session.store(), &EditorStore::projectChanged);
    m_sync->observe(&m_session.store(), &EditorStore::timelineChanged);
    m_sync->observe(&m_session.store(), &EditorStore::selectedTimelineIDChanged);
    connect(&m_session.statusBanner(), &WorkspaceStatusBanner::statusChanged, this, &ORYNEditorLayout::syncBanner);
}

ORYNEditorLayout::~ORYNEditorLayout() = default;

ORYNRecoveryBanner* ORYNEditorLayout::recoveryBanner() const
{
    return static_cast<ORYNRecoveryBanner*>(m_recovery.data());
}

QWidget* ORYNEditorLayout::buildMainContent()
{
    m_main = new QWidget(this);
    m_main->setObjectName(QStringLiteral("mainContent"));
    m_main->installEventFilter(this);
    auto* row = new QHBoxLayout(m_main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new EditorZoneSlot(QStringLiteral("sidebarZone"), m_main);
    m_sidebarDivider = PanelKit::divider(ZODColor::borderSubtle(), m_main, Qt::Vertical);
    row->addWidget(m_sidebar);
    row->addWidget(m_sidebarDivider);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setSpacing(0);
    m_browser = new EditorZoneSlot(QStringLiteral("browserZone"), m_main);
    upper->addWidget(m_browser);
    upper->addWidget(PanelKit::divider(ZODColor::borderSubtle(), m_main, Qt::Vertical));
    m_viewerHold = new OpaqueHold(m_main);
    m_viewerHold->setObjectName(QStringLiteral("viewerZoneHold"));
    m_viewerHold->setMinimumWidth(kViewerMinimumWidth);
    upper->addWidget(m_viewerHold, 1);
    m_inspectorDivider = PanelKit::divider(ZODColor::borderSubtle(), m_main, Qt::Vertical);
    m_inspector = new EditorZoneSlot(QStringLiteral("inspectorZone"), m_main);
    upper->addWidget(m_inspectorDivider);
    upper->addWidget(m_inspector);
    column->addLayout(upper, 1);
    // The pacing coach strip joins here once it exists.
    // The line above the timeline moves it: dragged up, the timeline grows.
    auto* timelineSplit = new SplitHandle(
        Qt::Horizontal, ZODColor::borderSubtle(),
        [this](int down) {
            if (down == 0)
                m_dragStartTimelineHeight = m_session.windowState().timelineHeight;
            const double height = EditorWindowRules::fittedTimelineHeight(
                EditorWindowRules::draggedTimelineHeight(m_dragStartTimelineHeight, down, m_main->height()),
                m_main->height() - m_timelineSplit->height(), m_upper->minimumSize().height());
            if (height != m_session.windowState().timelineHeight)
                m_session.updateWindowState([height](EditorWindowState& w) { w.timelineHeight = height; });
        },
        m_main);
    m_upper = upper;
    m_timelineSplit = timelineSplit;
    timelineSplit->setObjectName(QStringLiteral("timelineSplit"));
    timelineSplit->setToolTip(QStringLiteral("Drag to resize the timeline"));
    column->addWidget(timelineSplit);
    // As high as the zone will be, so the row above keeps its height when it comes.
    m_timelineHold = new OpaqueHold(m_main);
    m_timelineHold->setObjectName(QStringLiteral("timelineZoneHold"));
    m_timelineHold->setMinimumWidth(static_cast<int>(EditorWindowRules::kMinimumTimelineWidth));
    m_timelineHold->setFixedHeight(static_cast<int>(m_session.windowState().timelineHeight));
    column->addWidget(m_timelineHold);
    row->addLayout(column, 1);

    EditorSession* s = &m_session;
    QPointer<EditorShellActions> shell(m_actions);
    std::function<void()> import;
    if (m_actions)
        import = [shell] { if (shell) shell->mediaImport().importMedia();
};
m_emptyState = new EditorEmptyStateOverlay(
    std::move(import), [s] { s->updateWindowState([](EditorWindowState& w) { w.emptyStateOverlayDismissed = true; }); },
    m_main);
m_loadOverlay = new EditorProjectLoadOverlay(m_main);
m_floatingLayer = new PassThroughLayer(m_main);
return m_main;
} // namespace oryn

EditorToolbarZone* ORYNEditorLayout::toolbarZone()
{
    if (!m_toolbar) {
        m_toolbar = new EditorToolbarZone(
            m_session, m_services, [this](const char* flag) { return hasSheetContent(QLatin1String(flag)); }, this);
        takePlace(m_toolbarHold, m_toolbar);
    }
    return m_toolbar;
}

void ORYNEditorLayout::prepareViewerZone()
{
    if (m_viewer)
        return;
    std::function<void()> saveFrame;
    if (m_actions)
        saveFrame = [a = QPointer<EditorShellActions>(m_actions)] {
            if (a)
                a->saveFrame().handleSaveCurrentFrame();
        };
    m_viewer = new EditorViewerZone(m_session, std::move(saveFrame), m_main);
    m_viewer->hide();
    m_viewer->setMinimumWidth(kViewerMinimumWidth);
}

void ORYNEditorLayout::layOutViewerZone()
{
    prepareViewerZone();
    showUnderHold(m_viewerHold, m_viewer);
}

EditorViewerZone* ORYNEditorLayout::viewerZone()
{
    prepareViewerZone();
    if (m_viewerHold)
        takePlace(m_viewerHold, m_viewer);
    return m_viewer;
}

void ORYNEditorLayout::prepareTimelineZone()
{
    if (m_timeline)
        return;
    m_timeline = new EditorTimelineZone(m_session, m_main);
    m_timeline->hide();
    m_timeline->setFilling(!m_sheetsLive);
    m_timeline->setMinimumWidth(static_cast<int>(EditorWindowRules::kMinimumTimelineWidth));
}

void ORYNEditorLayout::layOutTimelineZone()
{
    prepareTimelineZone();
    showUnderHold(m_timelineHold, m_timeline);
}

EditorTimelineZone* ORYNEditorLayout::timelineZone()
{
    prepareTimelineZone();
    if (m_timelineHold) {
        takePlace(m_timelineHold, m_timeline);
        m_timeline->installEventFilter(this);
        placeCommandRowOverlay();
    }
    return m_timeline;
}

void ORYNEditorLayout::takePlace(QWidget*& hold, QWidget* zone)
{
    QWidget* parent = hold->parentWidget();
    // Where the layout will put it: shown at its first geometry (the parent's corner)
    // and moved after, it would have the window repaint both places.
    zone->setGeometry(hold->geometry());
    zone->stackUnder(hold);
    delete parent->layout()->replaceWidget(hold, zone);
    delete std::exchange(hold, nullptr);
    zone->show();
}

void ORYNEditorLayout::setBrowserContent(QWidget* content)
{
    m_browser->setContent(content);
}

void ORYNEditorLayout::setInspectorContent(QWidget* content)
{
    m_inspector->setContent(content);
}

void ORYNEditorLayout::setSidebarContent(QWidget* content)
{
    m_sidebar->setContent(content);
}

bool ORYNEditorLayout::setSheetContent(const QString& sheetFlag, std::function<QWidget*(QWidget*)> make)
{
    const auto member = EditorSheetFlags::flagNamed(sheetFlag);
    if (!member)
        return false;
    delete m_sheets.take(sheetFlag);
    if (!make)
        return true;
    EditorSession* s = &m_session;
    const auto flag = *member;
    Binding<bool> presented{[s, flag] { return s->windowState().*flag; },
                            [s, flag](const bool& value) {
                                s->updateWindowState([flag, value](EditorWindowState& w) { w.*flag = value; });
                            }};
    m_sheets.insert(sheetFlag, new SheetHost(this, std::move(presented), std::move(make)));
    return true;
}

bool ORYNEditorLayout::hasSheetContent(const QString& sheetFlag) const
{
    return m_sheets.contains(sheetFlag);
}

QWidget* ORYNEditorLayout::presentedSheet(const QString& sheetFlag) const
{
    const SheetHost* host = m_sheets.value(sheetFlag);
    return host && host->isShowing() ? host->sheet() : nullptr;
}

void ORYNEditorLayout::showSheets()
{
    if (m_sheetsLive)
        return;
    m_sheetsLive = true;
    if (m_timeline)
        m_timeline->setFilling(false);
    syncSheets();
}

void ORYNEditorLayout::prepareSheets()
{
    if (m_sheetsLive)
        return;
    for (const QPointer<SheetHost>& host : std::as_const(m_openingSheets))
        if (host)
            host->prepare();
}

void ORYNEditorLayout::syncNow()
{
    m_sheetsLive = true;
    if (m_timeline)
        m_timeline->setFilling(false);
    if (m_retiring)
        return;
    m_sync->flush();
    sync();
    m_loadOverlayHide->flush();
    syncBanner();
}

void ORYNEditorLayout::retireOverTurns(std::function<void()> first)
{
    if (m_retiring)
        return;
    m_retiring = true;
    hide();
    // The session may go on changing meanwhile (its closing does): none of it reaches
    // the window any more.
    delete std::exchange(m_sync, nullptr);
    disconnect(&m_session.statusBanner(), nullptr, this, nullptr);
    // The last made first: a zone may read one made before it (the sidebar the
    // browser, the timeline's helpers its panel), never one made after.
    for (QObject* child : m_floatingLayer->children())
        if (child->isWidgetType())
            m_retirePieces.append(static_cast<QWidget*>(child));
    m_retirePieces.append(
        {m_inspector->content(), m_sidebar->content(), m_browser->content(), m_timeline, m_viewer, m_toolbar});
    QTimer::singleShot(0, this, [this, first = std::move(first)] {
        if (first)
            first();
        QTimer::singleShot(0, this, [this] { retireNext(); });
    });
}

void ORYNEditorLayout::retireNext()
{
    while (!m_retirePieces.isEmpty() && m_retirePieces.first().isNull())
        m_retirePieces.removeFirst();
    if (m_retirePieces.isEmpty()) {
        deleteLater();
        return;
    }
    QWidget* piece = m_retirePieces.takeFirst().data();
    if (piece == m_timeline)
        m_timeline = nullptr;
    else if (piece == m_viewer)
        m_viewer = nullptr;
    else if (piece == m_toolbar)
        m_toolbar = nullptr;
    delete piece;
    QTimer::singleShot(0, this, [this] { retireNext(); });
}

void ORYNEditorLayout::sync()
{
    const EditorWindowState& w = m_session.windowState();
    if (m_timelineHold)
        m_timelineHold->setFixedHeight(static_cast<int>(w.timelineHeight));
    m_sidebar->setVisible(w.showSidebar);
    m_sidebarDivider->setVisible(w.showSidebar);
    m_sidebar->setZoneWidth(w.sidebarWidth);
    m_browser->setZoneWidth(w.browserWidth);
    m_inspector->setVisible(w.showInspector);
    m_inspectorDivider->setVisible(w.showInspector);
    m_inspector->setZoneWidth(w.inspectorWidth);

    m_emptyState->setVisible(EditorWindowRules::showsEmptyStateOverlay(m_session));
    if (m_emptyState->isVisible())
        placeEmptyStateContent();
    if (m_session.isProjectLoading() || !m_loadOverlay->isVisible())
        m_loadOverlay->setVisible(m_session.isProjectLoading());
    else
        m_loadOverlayHide->request();
    m_loadOverlay->setProjectName(SessionReadouts::projectName(m_session));
    placeOverlays();

    syncSheets();
    syncRecovery();
    syncAIToast();
}

void ORYNEditorLayout::syncSheets()
{
    if (!m_sheetsLive)
        return;
    for (const QPointer<SheetHost>& host : std::exchange(m_openingSheets, {}))
        if (host)
            host->sync();
    for (SheetHost* host : std::as_const(m_sheets))
        host->sync();
}

void ORYNEditorLayout::syncBanner()
{
    const auto& status = m_session.workspaceStatus();
    if (status)
        m_banner->setStatus(*status);
    m_banner->setVisible(status.has_value());
}

void ORYNEditorLayout::syncRecovery()
{
    const auto& pending = m_session.pendingRecovery();
    if (!pending) {
        delete m_recovery.data();
        return;
    }
    if (m_recovery)
        return;
    EditorSession* s = &m_session;
    m_recovery = new ORYNRecoveryBanner(
        *pending,
        [s] {
            if (const auto snapshot = s->pendingRecovery())
                s->restoreRecoverySnapshot(*snapshot);
        },
        [s] { s->discardRecovery(); }, this);
    new OverlayAnchor(m_recovery, this, Qt::AlignTop | Qt::AlignHCenter, QMargins(24, 16, 24, 0));
    m_recovery->show();
}

void ORYNEditorLayout::syncAIToast()
{
    const EditorWindowState& w = m_session.windowState();
    const bool want = w.aiToastVisible && w.aiToastResult.has_value();
    if (!want) {
        delete m_aiToast.data();
        return;
    }
    delete m_aiToast.data();
    EditorSession* s = &m_session;
    m_aiToast = new ORYNAIResultToast(
        toastInput(*w.aiToastResult),
        [s] { s->updateWindowState([](EditorWindowState& st) { st.aiToastVisible = false; }); }, this);
    // Above the quick-action button (64 high with its shadow) and 12 apart.
    new OverlayAnchor(m_aiToast, this, Qt::AlignBottom | Qt::AlignRight, QMargins(0, 0, 20, 20 + 64 + 12));
    m_aiToast->show();
}

void ORYNEditorLayout::setCommandRowOverlay(QWidget* overlay)
{
    m_commandRowOverlay = overlay;
    overlay->installEventFilter(this);
    placeCommandRowOverlay();
}

void ORYNEditorLayout::placeCommandRowOverlay()
{
    QWidget* overlay = m_commandRowOverlay;
    if (!overlay)
        return;
    const QSize size = overlay->sizeHint().expandedTo(overlay->minimumSize()).boundedTo(overlay->maximumSize());
    // Its bottom-right corner: the bar's right end, or the window's corner.
    QPoint corner(width() - 20, height() - 20);
    if (m_timeline && m_timeline->isVisibleTo(this) && m_timeline->commandBar()->isVisibleTo(this)) {
        const ORYNAICommandBar* bar = m_timeline->commandBar();
        const QRect row(bar->mapTo(this, QPoint(0, 0)), bar->size());
        corner = QPoint(row.right() + 1 - (ORYNAICommandBar::kTrailingReserve - size.width()) / 2,
                        row.bottom() + 1 - std::max(0, row.height() - std::min(size.height(), row.height())) / 2);
    }
    const QRect placed(corner - QPoint(size.width(), size.height()), size);
    if (overlay->geometry() != placed)
        overlay->setGeometry(placed);
    overlay->raise();
}

void ORYNEditorLayout::placeEmptyStateContent()
{
    // The card sits above the first of the viewer's transport and the timeline's
    // command bar, whichever is shown.
    int clearBottom = m_main->height();
    const auto above = [&](const QWidget* widget) {
        if (widget && widget->isVisibleTo(m_main))
            clearBottom = std::min(clearBottom, widget->mapTo(m_main, QPoint(0, 0)).y());
    };
    if (m_viewer && m_viewer->panel())
        above(m_viewer->panel()->transport());
    if (m_timeline)
        above(m_timeline->commandBar());
    m_emptyState->setClearArea(QRect(0, 0, m_main->width(), std::max(0, clearBottom - 8)));
}

void ORYNEditorLayout::placeOverlays()
{
    const QRect area = m_main->rect();
    m_emptyState->setGeometry(area);
    placeEmptyStateContent();
    m_loadOverlay->setGeometry(area);
    m_floatingLayer->resize(area.size());
    raiseInOrder(m_main, {m_emptyState, m_loadOverlay, m_floatingLayer});
    fitTimelineToWindow();
    if (m_main->width() != m_lastMainWidth && m_main->width() > 0) {
        // The timeline's width follows the window's width, never its height.
        m_lastMainWidth = m_main->width();
        const double width = EditorWindowRules::timelinePanelWidth(m_lastMainWidth, m_session.windowState());
        m_session.updateWindowState([width](EditorWindowState& w) { w.measuredTimelineWidth = width; });
    }
}

void ORYNEditorLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_timelineOpened || !m_main || m_main->height() <= 0)
        return;
    // Shown and laid out: the timeline opens with room for its lanes, placed at
    // once so the zones stand where they will stay before the first picture.
    m_timelineOpened = true;
    setTimelineHeight(
        EditorWindowRules::openingTimelineHeight(m_session.windowState().timelineHeight, m_main->height()));
    // A height kept from a taller window gives way to the zones above.
    fitTimelineToWindow();
}

void ORYNEditorLayout::fitTimelineToWindow()
{
    if (!m_timelineOpened || !m_main || m_main->height() <= 0)
        return;
    // A height the fit did not give was chosen (dragged, opened with, a layout's):
    // the window gives it back as it grows again.
    if (m_session.windowState().timelineHeight != m_fittedTimelineHeight)
        m_chosenTimelineHeight = m_session.windowState().timelineHeight;
    m_fittedTimelineHeight = EditorWindowRules::fittedTimelineHeight(
        m_chosenTimelineHeight, m_main->height() - m_timelineSplit->height(), m_upper->minimumSize().height());
    setTimelineHeight(m_fittedTimelineHeight);
}

void ORYNEditorLayout::setTimelineHeight(double height)
{
    if (height == m_session.windowState().timelineHeight)
        return;
    m_session.updateWindowState([height](EditorWindowState& w) { w.timelineHeight = height; });
    if (m_timelineHold)
        m_timelineHold->setFixedHeight(static_cast<int>(height));
    if (m_timeline)
        m_timeline->sync();
    if (m_main->layout())
        m_main->layout()->activate();
}

bool ORYNEditorLayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::Resize)
        placeOverlays();
    if ((watched == m_main || watched == m_timeline)
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show))
        placeCommandRowOverlay();
    if (watched == m_commandRowOverlay && event->type() == QEvent::LayoutRequest)
        placeCommandRowOverlay();
    // Zones above that come to need more height take it from the timeline.
    if (watched == m_main && event->type() == QEvent::LayoutRequest)
        fitTimelineToWindow();
    return QWidget::eventFilter(watched, event);
}

void ORYNEditorLayout::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves focused-viewer mode; otherwise it changes nothing here.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_session.windowState().isViewerFocused)
            EditorWindowRules::toggleFocusedViewer(m_session);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNEditorLayout::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgDeep());
}

} // namespace oryn
