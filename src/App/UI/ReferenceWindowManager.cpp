#include "App/UI/ReferenceWindowManager.h"

#include "App/EditorCommandCenter.h"
#include "App/UI/WindowPlacement.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace oryn::app {

namespace {

// The window owns its command center, so closing the window drops both together.
class ReferenceWindow : public QWidget {
public:
    ReferenceWindow()
        : m_center(std::make_unique<EditorCommandCenter>())
    {
    }
    EditorCommandCenter* center() { return m_center.get(); }

private:
    std::unique_ptr<EditorCommandCenter> m_center;
};

} // namespace

ReferenceWindowManager& ReferenceWindowManager::shared()
{
    static auto* manager = new ReferenceWindowManager;
    return *manager;
}

QWidget* ReferenceWindowManager::openReferenceWindow(const QString& projectFilePath, const QString& projectName,
                                                     const QStringList& tags)
{
    auto* window = new ReferenceWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(projectName + QStringLiteral(" — Reference"));
    // 1440 × 900 where the screen has room, never larger than it; the minimum fits it too.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1440, 900);
    window->setMinimumSize(WindowPlacement::minimumFor(available));
    window->resize(QSize(1440, 900).boundedTo(available));
    auto* layout = new QVBoxLayout(window);
    // The editor's own view takes this place once it exists; its return action does nothing.
    auto* label = new QLabel(QStringLiteral("Editor — ") + projectName, window);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setToolTip(projectFilePath);
    label->setProperty("catalogTags", tags);
    layout->addWidget(label);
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
    for (const QPointer<QWidget>& window : m_windows)
        if (window)
            windows.append(window);
    return windows;
}

EditorCommandCenter* ReferenceWindowManager::commandCenter(QWidget* window)
{
    auto* reference = dynamic_cast<ReferenceWindow*>(window);
    return reference ? reference->center() : nullptr;
}

bool ReferenceWindowManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close) {
        // Forget this very window (identity, not equality) once the close has returned.
        QTimer::singleShot(0, this, [this, watched] {
            m_windows.removeIf([watched](const QPointer<QWidget>& w) { return !w || w.data() == watched; });
        });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oryn::app
