#include "App/UI/MainWindow.h"
#include "AI/Provider/AILearningEventLog.h"
#include "App/Launch/ProjectTemplate.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Settings/OnboardingTour.h"
#include "Views/Components/Presentation.h"
#include "Views/Onboarding/ORYNOnboardingTour.h"

#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/UI/EditorWindowFileDialogs.h"
#include "App/Editor/UI/EditorZoneContents.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/UI/LiveStreamLeaveQuestion.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/UnsavedChangesLeaveQuestion.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/EditorCommandCenter.h"
#include "App/EditorCommands.h"
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "App/Launch/UI/LoginGateView.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuMnemonics.h"
#include "App/ORYNApp.h"
#include "App/UI/AboutDialog.h"
#include "App/UI/ReferenceWindow.h"
#include "App/UI/ReferenceWindowManager.h"
#include "App/UI/WindowPlacement.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Creator/CreatorOSHome.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/EditorTheme.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/FileManagerReveal.h"
#include "Views/Creator/CreatorOSDashboard.h"
#include "Views/Creator/PlanRoom/ORYNPlanRoomPanel.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace oryn::app {

Q_LOGGING_CATEGORY(lcMainWindow, "oryn.mainwindow")

/// One open editor: its session and shell handlers. Held by the window and by the
/// screen widget's destruction hook, so the session closes only after the widget
/// that reads it is gone.
struct MainWindow::EditorParts {
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<EditorHandlers> handlers;
    std::unique_ptr<EditorWiringContext> wiring;
    std::unique_ptr<EditorWindowFileDialogs> dialogs;

    /// Closing runs the unwiring hook, which empties the slots and takes the hidden
    /// keys off the router. Once is enough.
    void close()
    {
        if (!session || !session->isOpen())
            return;
        // Its reference windows read the session: they go first.
        ReferenceWindowManager::shared().closeWindowsOn(*session);
        session->close();
    }

    ~EditorParts()
    {
        close();
        // Then the handlers the slots called can go.
        if (session)
            session->setFileDialogs(nullptr);
        wiring.reset();
        handlers.reset();
    }
};

namespace {

// The title (with its mnemonic) and the key equivalent as text. The router, not the
// action, owns the key, so the action carries no shortcut of its own.
QString labelFor(const QString& title, const QString& shortcut)
{
    if (shortcut.isEmpty())
        return title;
    const auto combo = KeyCombo::parse(shortcut);
    return combo ? title + QLatin1Char('\t') + combo->portableText() : title;
}

QString entryTitle(const MenuEntry& entry)
{
    return entry.kind == MenuEntry::Kind::submenu ? entry.submenuTitle : entry.item.title;
}

void addEntries(QMenu* menu, const QList<MenuEntry>& entries, ORYNApp& app, const std::function<void()>& about)
{
    QStringList titles;
    for (const MenuEntry& entry : entries)
        if (entry.kind != MenuEntry::Kind::separator)
            titles.append(entryTitle(entry));
    const QStringList marked = withMnemonics(titles);
    qsizetype next = 0;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator: menu->addSeparator(); break;
        case MenuEntry::Kind::submenu: addEntries(menu->addMenu(marked[next++]), entry.children, app, about); break;
        case MenuEntry::Kind::item: {
            const MenuItem item = entry.item;
            const QString title = marked[next++];
            QAction* action = menu->addAction(labelFor(title, item.shortcut));
            action->setData(item.slot);
            // What refreshMenuKeys() rewrites the label from.
            action->setProperty("orynMenuTitle", title);
            action->setProperty("orynMenuShortcut", item.shortcut);
            if (item.appAction == MenuAppAction::about)
                QObject::connect(action, &QAction::triggered, menu, [about] { about(); });
            else
                QObject::connect(action, &QAction::triggered, &app, [item, &app] { chooseMenuItem(item, app); });
            // Enabled state is evaluated each time the menu opens; a disabled item says why.
            const auto update = [action, item, &app] {
                action->setEnabled(isMenuItemEnabled(item, app));
                action->setToolTip(menuItemDisabledReason(item, app));
            };
            QObject::connect(menu, &QMenu::aboutToShow, action, update);
            update();
            break;
        }
        }
    }
}

// The bar title with "&" before its fixed letter.
QString barTitle(const Menu& menu)
{
    QString title = menu.title;
    const qsizetype at = menu.mnemonic.isNull() ? -1 : title.indexOf(menu.mnemonic, 0, Qt::CaseInsensitive);
    if (at >= 0)
        title.insert(at, QLatin1Char('&'));
    return title;
}

// A menu never taller than its maximum height: the rest of its items scroll. Qt
// gives a menu its scroll arrows (and the wheel) only when its full height would
// run off the screen, so the size asked for stays the full one; Qt then lifts such
// a menu to the top of the screen, and it is put back below the bar.
class ScrollingMenu : public QMenu {
public:
    using QMenu::QMenu;
    /// The global y the menu never starts above (the bar's bottom edge).
    int lowestTop = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMenu::showEvent(event);
        if (y() < lowestTop)
            move(x(), lowestTop);
    }
};

} // namespace

MainWindow::MainWindow(ORYNApp& app, QWidget* parent, AccountStore* accounts)
    : QMainWindow(parent)
    , m_app(app)
    , m_router(new ShortcutRouter(this))
    , m_accounts(accounts)
{
    OrynDesktopLook::install();
    // The stored theme is in force before the first widget takes its colours.
    EditorTheme::shared().attach(m_app.defaults());
    setWindowTitle(QStringLiteral("ORYN"));
    placeOnScreen();

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_screenHost = new QWidget(content);
    auto* hostLayout = new QVBoxLayout(m_screenHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_errorLine = new QLabel(content);
    m_errorLine->setAlignment(Qt::AlignCenter);
    m_errorLine->setTextFormat(Qt::PlainText);
    m_errorLine->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(m_screenHost, 1);
    layout->addWidget(m_errorLine);
    setCentralWidget(content);

    setAcceptDrops(true);
    buildMenus();
    bindUserKeys();
    // Bare keys belong to an open menu or the keyboard-driven menu bar, as they do to a
    // text field: there they choose items by their mnemonics.
    m_router->setTextEntryActive([this] {
        return focusAcceptsText() || QApplication::activePopupWidget() != nullptr
            || (menuBar()->hasFocus() && menuBar()->activeAction() != nullptr);
    });
    m_router->install(this);
    // A window taken to a smaller screen may shrink to fit it.
    if (QWindow* handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, [this] { fitMinimumToScreen(); });
    ORYNApp* shell = &m_app;
    m_tour = new SheetHost(content,
                           {[shell] { return shell->showOnboardingTour(); },
                            [shell](const bool& shown) { shell->setShowOnboardingTour(shown); }},
                           [shell](QWidget* host) -> QWidget* {
                               auto* tour = new OnboardingTour(shell->defaults());
                               auto* sheet = new ORYNOnboardingTour(
                                   *tour, [shell] { shell->setShowOnboardingTour(false); }, host);
                               tour->setParent(sheet);
                               return sheet;
                           });
    connect(&m_app, &ORYNApp::changed, this, &MainWindow::sync);
    // A live broadcast is never ended by a close the user did not confirm.
    // Nor are changes thrown away unasked: those of a read-only window, or made
    // since a save that failed.
    m_app.setLeaveEditorGuard([this](bool quitting) {
        EditorSession* session = editorSession();
        if (!session)
            return true;
        const bool losesChanges = session->changesLostByClosing().has_value();
        // Asked first: answering it changes nothing until the close goes on.
        const bool leaving =
            UnsavedChangesLeaveQuestion::ask(this, *session,
                                             quitting ? UnsavedChangesLeaveQuestion::Leaving::quitting
                                                      : UnsavedChangesLeaveQuestion::Leaving::closingProject)
            && LiveStreamLeaveQuestion::ask(this, session->store(),
                                            quitting ? LiveStreamLeaveQuestion::Leaving::quitting
                                                     : LiveStreamLeaveQuestion::Leaving::closingProject);
        // The changes were thrown away on purpose: the next open offers no recovery of them.
        if (leaving && losesChanges)
            session->discardChangesAtClose();
        return leaving;
    });
    sync();
}

QWidget* MainWindow::onboardingTour() const
{
    return m_tour && m_tour->isShowing() ? m_tour->sheet() : nullptr;
}

MainWindow::~MainWindow()
{
    m_app.setLeaveEditorGuard({});
    if (&ShortcutStore::shared() == m_shortcuts)
        ShortcutStore::setShared(nullptr);
    for (const QPointer<QWidget>& screen : std::as_const(m_retiredScreens))
        delete screen.data();
}

void MainWindow::placeOnScreen()
{
    UserDefaults& defaults = m_app.defaults();
    const std::optional<QRect> stored =
        WindowPlacement::fromText(defaults.stringValue(QLatin1String(kGeometryKey)).value_or(QString()));
    QList<QRect> areas;
    qsizetype current = 0;
    const QScreen* here = screen() ? screen() : QGuiApplication::primaryScreen();
    for (const QScreen* s : QGuiApplication::screens()) {
        if (s == here)
            current = areas.size();
        areas.append(s->availableGeometry());
    }
    // The places are the window's inside; the title bar and borders must fit too.
    winId();
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect frame = WindowPlacement::initialGeometry(
        stored ? std::optional(stored->marginsAdded(margins)) : std::nullopt, areas, current);
    const QScreen* target = QGuiApplication::screenAt(frame.center());
    const QRect area = (target ? target : here)->availableGeometry();
    setMinimumSize(WindowPlacement::minimumFor(area.marginsRemoved(margins).size()));
    setGeometry(frame.marginsRemoved(margins));
    if (stored && defaults.boolValue(QLatin1String(kMaximizedKey)).value_or(false))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::fitMinimumToScreen()
{
    const QMargins margins = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (const QScreen* s = screen())
        setMinimumSize(WindowPlacement::minimumFor(s->availableGeometry().marginsRemoved(margins).size()));
}

void MainWindow::rememberGeometry()
{
    UserDefaults& defaults = m_app.defaults();
    const bool maximized = isMaximized() || isFullScreen();
    defaults.setString(QLatin1String(kGeometryKey), WindowPlacement::toText(maximized ? normalGeometry() : geometry()));
    defaults.setBool(QLatin1String(kMaximizedKey), maximized);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_app.mayLeaveEditor(true)) {
        event->ignore();
        return;
    }
    rememberGeometry();
    QMainWindow::closeEvent(event);
    // The second windows on this window's editor close with it, so quitting leaves
    // no window without menus behind. They go at the next turn: a key pressed in one
    // of them may be what closes this window.
    if (event->isAccepted())
        if (EditorSession* session = editorSession())
            for (ReferenceWindow* reference : ReferenceWindowManager::shared().windowsOn(*session))
                reference->close();
}

void MainWindow::buildMenus()
{
    const QList<Menu> bar = menuBarModel();
    for (qsizetype i = 0; i < bar.size(); ++i) {
        auto* menu = new ScrollingMenu(barTitle(bar[i]), menuBar());
        menu->setToolTipsVisible(true);
        menuBar()->addMenu(menu);
        // A long menu opens below the bar and scrolls within the room there, never
        // running off the screen, whatever the scale (once scrolled, Qt lets it grow
        // up over the bar, as tall menus do on the desktop).
        connect(menu, &QMenu::aboutToShow, this, [this, menu] {
            const QRect available = screen()->availableGeometry();
            const int barBottom = menuBar()->mapToGlobal(QPoint(0, menuBar()->height())).y();
            menu->lowestTop = std::max(barBottom, available.top());
            menu->setMaximumHeight(std::max(160, available.bottom() + 1 - menu->lowestTop));
        });
        addEntries(menu, bar[i].entries, m_app, [this] { showAbout(); });
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { refreshHistoryItems(menu); });
        if (i == 0)
            addQuit(menu);
    }
    if (auto registered = registerMenuShortcuts(bar, *m_router, m_app, &m_textOnly); !registered)
        qCWarning(lcMainWindow) << "menu keys:" << registered.error();
}

void MainWindow::bindUserKeys()
{
    // One store of the user's keys per application defaults; the panels that edit
    // keys reach it as the shared one.
    m_shortcuts = new ShortcutStore(m_app.defaults(), this);
    ShortcutStore::setShared(m_shortcuts);
    ShortcutBinder::SlotAccess access;
    access.isSlot = [](const QString& id) { return EditorCommandCenter::isSlotName(id); };
    access.isBound = [this](const QString& id) { return m_app.commandCenter().hasAction(id); };
    access.call = [this](const QString& id) { m_app.commandCenter().call(id); };
    m_binder = new ShortcutBinder(*m_shortcuts, *m_router, std::move(access), this);
    connect(m_binder, &ShortcutBinder::applied, this, &MainWindow::refreshMenuKeys);
    refreshMenuKeys();
}

void MainWindow::refreshMenuKeys()
{
    for (QAction* action : menuBar()->findChildren<QAction*>())
        relabelMenuItem(action);
}

void MainWindow::relabelMenuItem(QAction* action)
{
    const QVariant property = action->property("orynMenuTitle");
    if (!property.isValid())
        return;
    const QString title = property.toString() + action->property("orynMenuTitleSuffix").toString();
    const QString slot = action->data().toString();
    if (!slot.isEmpty() && m_shortcuts->hasOverride(slot)) {
        const auto key = m_binder->liveKey(slot);
        action->setText(key ? title + QLatin1Char('\t') + key->portableText() : title);
    } else {
        action->setText(labelFor(title, action->property("orynMenuShortcut").toString()));
    }
}

void MainWindow::refreshHistoryItems(QMenu* menu)
{
    const EditorSession* session = editorSession();
    for (QAction* action : menu->actions()) {
        const QString slot = action->data().toString();
        if (slot != QLatin1String("undo") && slot != QLatin1String("redo"))
            continue;
        // "Undo Duplicate": the name of the step the item would take back or do again.
        QString suffix;
        if (session) {
            const auto& steps =
                slot == QLatin1String("undo") ? session->store().undoStack() : session->store().redoStack();
            if (!steps.isEmpty() && !steps.last()->name().isEmpty())
                suffix =
                    QLatin1Char(' ') + ShownText::escaped(steps.last()->name()).replace(u'&', QStringLiteral("&&"));
        }
        if (action->property("orynMenuTitleSuffix").toString() == suffix)
            continue;
        action->setProperty("orynMenuTitleSuffix", suffix);
        relabelMenuItem(action);
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // F10 opens the first menu, for keyboard-only use of the bar. It arrives here from
    // any focused widget that does not use it, text fields included.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier && !menuBar()->actions().isEmpty()) {
        menuBar()->setActiveAction(menuBar()->actions().first());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::addQuit(QMenu* file)
{
    file->addSeparator();
    const QString shortcut = QStringLiteral("Command+\"q\"");
    QStringList siblings;
    for (QAction* action : file->actions())
        if (!action->isSeparator())
            siblings.append(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
    // The letter is chosen after the others so it never steals one of theirs.
    siblings.append(QStringLiteral("Quit"));
    const QString title = withMnemonics(siblings).last();
    QAction* quit = file->addAction(labelFor(title, shortcut));
    quit->setObjectName(QStringLiteral("quitAction"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    if (!m_router->add(QStringLiteral("File/Quit"), shortcut, 0, [this] { close(); }))
        qCWarning(lcMainWindow) << "Ctrl+Q is taken by another action";
}

AboutDialog* MainWindow::aboutDialog() const
{
    return m_about;
}

void MainWindow::showAbout()
{
    if (!m_about) {
        m_about = new AboutDialog(this);
        m_about->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

QString MainWindow::screenName() const
{
    switch (m_app.appRoute().kind) {
    case AppRoute::Kind::loginGate: return QStringLiteral("Login Gate");
    case AppRoute::Kind::creatorDashboard: return QStringLiteral("Creator Dashboard");
    case AppRoute::Kind::projectBrowser: return QStringLiteral("Project Browser");
    case AppRoute::Kind::workspace: break;
    }
    if (const auto project = m_app.workspaceProject())
        return QStringLiteral("Editor — ") + project->name;
    // A workspace whose project left the catalog shows the browser.
    return QStringLiteral("Project Browser");
}

bool MainWindow::showsProjectBrowser() const
{
    const AppRoute::Kind kind = m_app.appRoute().kind;
    return kind == AppRoute::Kind::projectBrowser || (kind == AppRoute::Kind::workspace && !m_app.isWorkspaceRoute());
}

QList<QVariant> MainWindow::offeredDropItems(const QMimeData& mime)
{
    QList<QVariant> items;
    if (mime.hasUrls()) {
        for (const QUrl& url : mime.urls())
            items.append(url);
    } else if (mime.hasText()) {
        items.append(mime.text().trimmed());
    }
    return items;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (showsProjectBrowser() && !offeredDropItems(*event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
        if (ProjectBrowserView* browser = projectBrowser())
            browser->setDropTargeted(true);
    } else {
        event->ignore();
    }
}

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (ProjectBrowserView* browser = projectBrowser())
        browser->setDropTargeted(false);
    QMainWindow::dragLeaveEvent(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (showsProjectBrowser())
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (ProjectBrowserView* browser = projectBrowser())
        browser->setDropTargeted(false);
    if (showsProjectBrowser() && m_app.handleDroppedProjectPackages(offeredDropItems(*event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

ProjectBrowserView* MainWindow::projectBrowser() const
{
    return qobject_cast<ProjectBrowserView*>(m_screenWidget);
}

QWidget* MainWindow::makeScreen(const QString& name)
{
    if (name == QLatin1String("Login Gate")) {
        AccountStore& accounts = m_accounts ? *m_accounts : AccountStore::shared();
        return new LoginGateView(LoginGateModel::Operations::of(accounts), m_app.scheduler(),
                                 [this] { m_app.signInCompleted(); });
    }
    if (name == QLatin1String("Project Browser")) {
        ORYNApp& app = m_app;
        ProjectBrowserView::Callbacks cb;
        cb.onCreateProject = [&app](const ProjectCreationSettings& s) { app.createProject(s); };
        cb.onOpenProject = [&app](const QUuid& id) { app.openProject(id); };
        cb.onOpenSelectedProject = [&app] { app.openSelectedProject(); };
        cb.onOpenExternalProject = [&app] { app.openExternalProject(); };
        cb.onImportProject = [&app] { app.importProject(); };
        cb.onToggleFavorite = [&app](const QUuid& id) { app.toggleFavorite(id); };
        cb.onRenameProject = [&app](const QUuid& id, const QString& newName) { app.renameProject(id, newName); };
        cb.onDuplicateProject = [&app](const QUuid& id) { app.duplicateProject(id); };
        cb.onRevealProject = [&app](const QUuid& id) { app.revealProjectInFinder(id); };
        cb.onArchiveProject = [&app](const QUuid& id) { app.archiveProject(id); };
        cb.onDeleteProject = [&app](const QUuid& id) { app.deleteProject(id); };
        cb.onRefresh = [&app] { app.refreshProjectCatalog(true); };
        cb.onSelectProject = [&app](const std::optional<QUuid>& id) { app.setSelectedProjectIDInBrowser(id); };
        cb.onApplyTemplate = [&app](ProjectTemplate kind) {
            ProjectTemplates::apply(kind, LearningModuleStore::shared(), app.defaults());
        };
        return new ProjectBrowserView(std::move(cb), m_app.scheduler());
    }
    if (m_app.appRoute().kind == AppRoute::Kind::workspace && m_app.isWorkspaceRoute())
        return makeEditorScreen();
    if (name == QLatin1String("Creator Dashboard")) {
        ORYNApp& app = m_app;
        CreatorOSDashboardLinks links;
        links.onOpenProjectBrowser = [&app] { app.openProjectBrowserFromDashboard(); };
        links.pendingApprovals = [] { return qint64(ApprovalCenter::shared().pendingCount()); };
        links.makeApprovalInbox = [](QWidget* parent, std::function<void()> close) -> QWidget* {
            return new ORYNApprovalInbox(ApprovalCenter::shared(), std::move(close), parent);
        };
        links.makePlanRoom = [](QWidget* parent) -> QWidget* {
            return new ORYNPlanRoomPanel(AIPlanRoom::shared(), CreatorBriefStore::shared(),
                                         QString::fromLatin1(CreatorOSHome::kBriefProjectID), parent);
        };
        auto* screen = new CreatorOSDashboard(std::move(links), CreatorBriefStore::shared(), m_app.scheduler());
        QObject::connect(&ApprovalCenter::shared(), &ApprovalCenter::changed, screen, &CreatorOSDashboard::refresh);
        return screen;
    }
    // A route without a screen of its own shows its name.
    auto* label = new QLabel(name);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    return label;
}

QWidget* MainWindow::makeEditorScreen()
{
    const auto project = m_app.workspaceProject();
    EditorSessionOptions options;
    options.projectFilePath = project->filePath;
    options.initialProjectName = project->name;
    options.catalogTags = project->tags;
    options.checkedDocument = m_app.takeCheckedDocument(project->filePath);
    auto parts = std::make_shared<EditorParts>();
    // The session's timers (autosave, the status line's expiry, playback, the follow-up
    // checks after opening) run on the application's scheduler, so whoever drives the
    // application's clock drives the editor's too.
    EditorSessionServices sessionServices;
    sessionServices.scheduler = &m_app.scheduler();
    parts->session = std::make_unique<EditorSession>(options, sessionServices);
    // The learning log is read on its own queue while the editor comes up, so the
    // AI controls' analytics never read it on this thread.
    AILearningEventLog::shared().preload();
    parts->dialogs = std::make_unique<EditorWindowFileDialogs>(this);
    parts->session->setFileDialogs(parts->dialogs.get());
    parts->handlers = std::make_unique<EditorHandlers>(
        *parts->session, nullptr, [](const QString& path) { FileManagerReveal::reveal(QUrl::fromLocalFile(path)); });
    parts->wiring = std::make_unique<EditorWiringContext>();
    FloatingPanelRegistry& panels = FloatingPanelRegistry::shared();
    static const bool panelsRegistered = (LandedFloatingPanels::registerAll(panels), true);
    Q_UNUSED(panelsRegistered);
    EditorWiringContext& wiring = *parts->wiring;
    wiring.panelAvailable = panels.availability();
    wiring.router = m_router;
    // Typed AI commands go to the session's router; the menu items whose command it
    // cannot carry out yet stay off with the registry's reason.
    EditorSession* editorSession = parts->session.get();
    // Made now, so its draft steps are bound before any draft is reviewed.
    AICommandRouter::of(*editorSession);
    wiring.handleAICommand = [editorSession](const QString& command) {
        AICommandRouter::of(*editorSession).handleAICommand(command);
    };
    // File › New Window: a second window on this very session, so both windows edit
    // one document with one history and one writer of the package. Its keys go
    // through this window's router, as the menus act on this window's editor.
    ShortcutRouter* router = m_router;
    wiring.openReferenceWindow = [editorSession, router](const QString&, const QString& name, const QStringList& tags) {
        ReferenceWindow* opened = ReferenceWindowManager::shared().openReferenceWindow(*editorSession, name, tags);
        router->addScope(opened);
    };
    parts->handlers->configure(wiring);
    EditorCommandCenter& commands = m_app.commandCenter();
    // The typed command that asks for a new window does what the menu item does.
    AICommandRouter::of(*editorSession).setReferenceWindowOpener([&commands] {
        return commands.call(QStringLiteral("openReferenceWindow"));
    });
    parts->session->setCommandCenterWiring(
        [&wiring, &commands](EditorSession& session) { wireEditorCommands(session, commands, wiring); });
    // Closing the project closes its reference windows first: they read the session.
    parts->session->setCommandCenterUnwiring([&wiring, &commands](EditorSession& session) {
        ReferenceWindowManager::shared().closeWindowsOn(session);
        unwireEditorCommands(commands, wiring);
    });
    EditorShellActions* actions = &parts->handlers->shell();
    // The slots are also cleared by the application when it leaves the editor route.

    EditorLayoutServices services;
    services.accounts = m_accounts;
    services.commands = &commands;
    services.shortcuts = m_shortcuts;
    services.shortcutBinder = m_binder;
    ORYNApp& app = m_app;
    services.onReturnToProjectBrowser = [&app] { app.returnToProjectBrowser(); };
    services.userProjects = [&app] { return app.projectCatalog(); };
    services.onOpenProject = [&app](const QUuid& id) {
        // This editor closes first (its screen and session go at the next turn of the
        // event loop); the other project opens after, so no command of its editor is
        // cleared by the one that is closing.
        if (!app.mayLeaveEditor())
            return;
        app.returnToProjectBrowser();
        QTimer::singleShot(0, &app, [&app, id] { app.openProject(id); });
    };
    auto* layout = new ORYNEditorLayout(*parts->session, actions, std::move(services));
    // The zones' contents (browser, sidebar, inspector, panel host, sheets) are made
    // on the next turns: together with the layout and the session they are more than
    // a frame's work, and the window would not answer while they are made. They go
    // with the layout, and the handlers live as long as the layout does.
    EditorZoneContents::fillOverTurns(*layout, *parts->handlers, panels);
    // A sheet of the window is as good as a floating panel for the slots that open it.
    wiring.panelAvailable = [floating = panels.availability(),
                             window = QPointer<ORYNEditorLayout>(layout)](const QString& flag) {
        return floating(flag) || (window && window->hasSheetContent(flag));
    };
    // The parts die with the last of the window's hold and this hook, which runs
    // once the widget has been destroyed. The hook has no context object: it must
    // outlive this window too, since a screen left for deletion may still run its
    // pending updates after the window is gone.
    QObject::connect(layout, &QObject::destroyed, [parts] {});
    m_editor = parts;
    parts->session->open();
    return layout;
}

EditorSession* MainWindow::editorSession() const
{
    return m_editor ? m_editor->session.get() : nullptr;
}

bool MainWindow::isLeavingEditor() const
{
    return std::any_of(m_retiredScreens.cbegin(), m_retiredScreens.cend(),
                       [](const QPointer<QWidget>& screen) { return qobject_cast<ORYNEditorLayout*>(screen.data()); });
}

void MainWindow::retire(QWidget* screen)
{
    // The old screen may be the sender of the event that changed the route.
    screen->hide();
    screen->setParent(nullptr);
    m_retiredScreens.removeAll(nullptr);
    m_retiredScreens.append(screen);
    auto* editor = qobject_cast<ORYNEditorLayout*>(screen);
    if (!editor) {
        screen->deleteLater();
        return;
    }
    // With a large project the editor's zones take a frame or more to free: they go
    // one a turn. The session closes on the turn after this one, before whatever was
    // asked for after leaving (another project opening, whose commands it must not
    // unbind); it is destroyed with the last of the screen.
    editor->retireOverTurns([parts = std::weak_ptr<EditorParts>(m_editor)] {
        if (const std::shared_ptr<EditorParts> held = parts.lock())
            held->close();
    });
}

void MainWindow::showScreenFor(const QString& name)
{
    if (name == m_shownScreen && m_screenWidget)
        return;
    m_shownScreen = name;
    const bool leavingEditor = m_editor != nullptr;
    const bool toEditor = m_app.appRoute().kind == AppRoute::Kind::workspace && m_app.isWorkspaceRoute();
    const bool toBrowser = name == QLatin1String("Project Browser");
    QPointer<QWidget> leavingScreen;
    if (m_screenWidget) {
        if (leavingEditor)
            leavingScreen = m_screenWidget;
        // The project browser waits, hidden, while an editor opened from it is shown:
        // going back shows it at once instead of building it again.
        if (toEditor && projectBrowser()) {
            m_screenWidget->hide();
            m_keptBrowser = m_screenWidget;
        } else {
            retire(m_screenWidget);
        }
    }
    if (m_keptBrowser && !toEditor && !toBrowser)
        retire(std::exchange(m_keptBrowser, nullptr));
    // The old editor's session closes once its widget is gone (see makeEditorScreen).
    m_editor.reset();
    if (toBrowser && m_keptBrowser) {
        m_screenWidget = std::exchange(m_keptBrowser, nullptr);
    } else {
        m_screenWidget = makeScreen(name);
        m_screenHost->layout()->addWidget(m_screenWidget);
    }
    m_screenWidget->show();
    // The editor's screen and session go over the next turns, and with a large project
    // they take more than a frame together: the new screen is drawn on the turn after
    // the last of them (the window keeps its last picture meanwhile), so no turn does
    // both.
    if (leavingEditor && updatesEnabled()) {
        setUpdatesEnabled(false);
        const auto enable = [this] { QTimer::singleShot(0, this, [this] { setUpdatesEnabled(true); }); };
        if (leavingScreen)
            connect(leavingScreen, &QObject::destroyed, this, enable);
        else
            enable();
    }
}

void MainWindow::sync()
{
    showScreenFor(screenName());
    if (m_tour)
        m_tour->sync();
    if (ProjectBrowserView* browser = projectBrowser()) {
        browser->setInputs(m_app.projectCatalog(), m_app.selectedProjectIDInBrowser(),
                           m_app.projectBrowserErrorMessage(), QUrl::fromLocalFile(m_app.defaultProjectLocation()));
        // The browser shows its own error bar.
        m_errorLine->clear();
    } else {
        m_errorLine->setText(m_app.projectBrowserErrorMessage().value_or(QString()));
    }
    m_errorLine->setVisible(!m_errorLine->text().isEmpty());
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu())
            Q_EMIT menu->aboutToShow();
    }
}

} // namespace oryn::app
