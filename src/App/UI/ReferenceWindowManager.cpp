/*
 * Opens reference windows on an editor session that is already open and tracks them through
 * guarded pointers. A window can go in two ways. An ordinary close destroys it through its
 * delete-on-close attribute, and the event filter prunes the list a turn later. The session's
 * owner instead calls `closeWindowsOn`, which deletes directly. Between a window's destruction and
 * the pruning its entry is null, so the list readers skip null entries.
 */
#include "App/UI/ReferenceWindowManager.h"

#include "App/Editor/EditorSession.h"
#include "App/EditorCommandCenter.h"
#include "App/UI/ReferenceWindow.h"
#include "App/UI/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace oryn::app {

ReferenceWindowManager& ReferenceWindowManager::shared()
{
    // Allocated once and never deleted, so no destructor runs during static teardown, when the
    // application object may already be gone.
    static auto* manager = new ReferenceWindowManager;
    return *manager;
}

ReferenceWindow* ReferenceWindowManager::openReferenceWindow(EditorSession& session, const QString& projectName,
                                                             const QStringList& tags)
{
    auto* window = new ReferenceWindow(session, projectName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setProperty("catalogTags", tags);
    // 1440 × 900 where the screen has room, never larger than it; the minimum fits it too.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1440, 900);
    window->setMinimumSize(WindowPlacement::minimumFor(available));
    // The minimum is applied last but never exceeds the free area, so the window still fits: 1366
    // × 728 free gives 1366 × 728, and 800 × 600 free gives 800 × 600.
    const QSize size = QSize(1440, 900).boundedTo(available).expandedTo(window->minimumSize());
    window->resize(size);
    if (screen)
        window->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
    // Without this filter `eventFilter` would not see the window's close event.
    window->installEventFilter(this);
    m_windows.append(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QList<QWidget*> ReferenceWindowManager::referenceWindows() const
{
    QList<QWidget*> windows;
    for (const QPointer<ReferenceWindow>& window : m_windows)
        if (window)
            windows.append(window);
    return windows;
}

QList<ReferenceWindow*> ReferenceWindowManager::windowsOn(const EditorSession& session) const
{
    QList<ReferenceWindow*> windows;
    // Sessions are matched by address, not by content.
    for (const QPointer<ReferenceWindow>& window : m_windows)
        if (window && &window->session() == &session)
            windows.append(window);
    return windows;
}

void ReferenceWindowManager::closeWindowsOn(const EditorSession& session)
{
    const QList<ReferenceWindow*> closing = windowsOn(session);
    // The entries leave the list before the deletes; `closing` keeps the plain pointers needed for
    // them.
    m_windows.removeIf([&closing](const QPointer<ReferenceWindow>& w) { return !w || closing.contains(w.data()); });
    // Destroyed now, not later: the session they read goes right after this.
    for (ReferenceWindow* window : closing)
        delete window;
}

EditorCommandCenter* ReferenceWindowManager::commandCenter(QWidget* window)
{
    // A null pointer or another kind of widget gives null here.
    auto* reference = qobject_cast<ReferenceWindow*>(window);
    return reference ? &reference->commandCenter() : nullptr;
}

bool ReferenceWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    // By the time the queued call runs, the window may be destroyed, so `watched` is only compared
    // as an address and never dereferenced. The event itself is passed on and the close proceeds.
    if (event->type() == QEvent::Close) {
        // Forget this very window (identity, not equality) once the close has returned.
        QTimer::singleShot(0, this, [this, watched] {
            m_windows.removeIf([watched](const QPointer<ReferenceWindow>& w) { return !w || w.data() == watched; });
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oryn::app
