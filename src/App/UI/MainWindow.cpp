#include "App/UI/MainWindow.h"

#include "App/Menus/MenuActions.h"
#include "App/ORYNApp.h"
#include "Core/Input/KeyCombo.h"
#include "Core/Input/ShortcutRouter.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QVBoxLayout>

namespace oryn::app {

Q_LOGGING_CATEGORY(lcMainWindow, "oryn.mainwindow")

namespace {

// The title with the key equivalent as text. The router, not the action, owns the key,
// so the action carries no shortcut of its own.
QString labelFor(const MenuItem& item)
{
    if (item.shortcut.isEmpty())
        return item.title;
    const auto combo = KeyCombo::parse(item.shortcut);
    return combo ? item.title + QLatin1Char('\t') + combo->portableText() : item.title;
}

void addEntries(QMenu* menu, const QList<MenuEntry>& entries, ORYNApp& app)
{
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::submenu:
            addEntries(menu->addMenu(entry.submenuTitle), entry.children, app);
            break;
        case MenuEntry::Kind::item: {
            const MenuItem item = entry.item;
            QAction* action = menu->addAction(labelFor(item));
            action->setData(item.slot);
            QObject::connect(action, &QAction::triggered, &app, [item, &app] { chooseMenuItem(item, app); });
            // Enabled state is evaluated each time the menu opens.
            QObject::connect(menu, &QMenu::aboutToShow, action,
                             [action, item, &app] { action->setEnabled(isMenuItemEnabled(item, app)); });
            action->setEnabled(isMenuItemEnabled(item, app));
            break;
        }
        }
    }
}

} // namespace

MainWindow::MainWindow(ORYNApp& app, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_router(new ShortcutRouter(this))
{
    setWindowTitle(QStringLiteral("ORYN"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    resize(kMinimumWidth, kMinimumHeight);

    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_screen = new QLabel(content);
    m_screen->setAlignment(Qt::AlignCenter);
    m_screen->setTextFormat(Qt::PlainText);
    QFont font = m_screen->font();
    font.setPointSize(20);
    m_screen->setFont(font);
    m_errorLine = new QLabel(content);
    m_errorLine->setAlignment(Qt::AlignCenter);
    m_errorLine->setTextFormat(Qt::PlainText);
    layout->addWidget(m_screen, 1);
    layout->addWidget(m_errorLine);
    setCentralWidget(content);

    setAcceptDrops(true);
    buildMenus();
    m_router->install(this);
    connect(&m_app, &ORYNApp::changed, this, &MainWindow::sync);
    sync();
}

void MainWindow::buildMenus()
{
    const QList<Menu> bar = menuBarModel();
    for (const Menu& menu : bar)
        addEntries(menuBar()->addMenu(menu.title), menu.entries, m_app);
    if (auto registered = registerMenuShortcuts(bar, *m_router, m_app, &m_textOnly); !registered)
        qCWarning(lcMainWindow) << "menu keys:" << registered.error();
}

QString MainWindow::screenName() const
{
    switch (m_app.appRoute().kind) {
    case AppRoute::Kind::loginGate:
        return QStringLiteral("Login Gate");
    case AppRoute::Kind::creatorDashboard:
        return QStringLiteral("Creator Dashboard");
    case AppRoute::Kind::projectBrowser:
        return QStringLiteral("Project Browser");
    case AppRoute::Kind::workspace:
        break;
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
    if (showsProjectBrowser() && !offeredDropItems(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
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
    if (showsProjectBrowser() && m_app.handleDroppedProjectPackages(offeredDropItems(*event->mimeData())))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::sync()
{
    m_screen->setText(screenName());
    m_errorLine->setText(m_app.projectBrowserErrorMessage().value_or(QString()));
    for (QAction* top : menuBar()->actions()) {
        if (QMenu* menu = top->menu())
            Q_EMIT menu->aboutToShow();
    }
}

} // namespace oryn::app
