#pragma once

#include "Core/Models/PersistedKeys.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMimeData;

namespace oryn {
class AccountStore;
class EditorSession;
class ORYNApp;
class ProjectBrowserView;
class SheetHost;
class ShortcutBinder;
class ShortcutRouter;
class ShortcutStore;
} // namespace oryn

namespace oryn::app {

class AboutDialog;

/// The one application window, titled "ORYN", with the whole menu bar. Its content is
/// the screen the application's route names: the login gate, the project browser, and
/// for the editor and the creator dashboard (not built yet) their names. Every key
/// equivalent goes through one shortcut router.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// The user-defaults key of the frame the window had when it last closed ("x,y,width,height").
    static constexpr const char* kGeometryKey = PersistedKeys::kWindowGeometry;
    /// The key that remembers whether it was maximized then.
    static constexpr const char* kMaximizedKey = PersistedKeys::kWindowMaximized;

    /// `accounts` signs in at the login gate; none means the shared account store.
    explicit MainWindow(ORYNApp& app, QWidget* parent = nullptr, AccountStore* accounts = nullptr);
    /// Also destroys a screen still waiting for deletion, so no editor session outlives the window.
    ~MainWindow() override;

    ShortcutRouter& shortcutRouter() { return *m_router; }
    /// The user's keys (over the application's defaults) and what makes them live.
    ShortcutStore& shortcutStore() { return *m_shortcuts; }
    ShortcutBinder& shortcutBinder() { return *m_binder; }
    /// Ids of the items whose key is shown as text only (another item takes the key).
    const QStringList& textOnlyShortcuts() const { return m_textOnly; }
    /// The name of the screen shown now.
    QString screenName() const;
    /// True while the project browser is shown; only it takes dropped packages.
    bool showsProjectBrowser() const;
    /// The screen widget shown now (the gate, the browser or a named stand-in).
    QWidget* screenWidget() const { return m_screenWidget; }
    ProjectBrowserView* projectBrowser() const;
    /// The open editor's session while the editor is shown, else null.
    EditorSession* editorSession() const;
    /// Whether an editor that was left is still being taken apart (its session
    /// closes on the turn after it is left; it is gone a few turns later).
    bool isLeavingEditor() const;
    /// Help › About ORYN: the About box, shown (and raised) once.
    void showAbout();
    AboutDialog* aboutDialog() const;
    /// The first-run tour while it shows, else null.
    QWidget* onboardingTour() const;
    /// What a drop offers, one entry per item: its URLs, or else its text.
    static QList<QVariant> offeredDropItems(const QMimeData& mime);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Opens at the last frame where its screen still is, else on most of this
    /// screen; the minimum follows the screen the window is on.
    void placeOnScreen();
    void fitMinimumToScreen();
    void rememberGeometry();
    void buildMenus();
    void bindUserKeys();
    /// Writes each menu item's key as it is now (a user's own key included).
    void refreshMenuKeys();
    /// Rewrites an item's label from its title, the words after it and its live key.
    void relabelMenuItem(QAction* action);
    /// Names the step that Undo and Redo in `menu` would take back or do again.
    void refreshHistoryItems(QMenu* menu);
    void addQuit(QMenu* file);
    void sync();
    void showScreenFor(const QString& name);
    /// Hides `screen` and deletes it at the next turn; an editor's screen is taken
    /// apart over the next turns, its session closing first.
    void retire(QWidget* screen);
    QWidget* makeScreen(const QString& name);
    QWidget* makeEditorScreen();

    struct EditorParts;

    ORYNApp& m_app;
    ShortcutRouter* m_router = nullptr;
    ShortcutStore* m_shortcuts = nullptr;
    ShortcutBinder* m_binder = nullptr;
    AccountStore* m_accounts = nullptr;
    QWidget* m_screenHost = nullptr;
    QWidget* m_screenWidget = nullptr;
    QString m_shownScreen;
    QLabel* m_errorLine = nullptr;
    QStringList m_textOnly;
    QPointer<AboutDialog> m_about;
    /// The first-run tour, shown over every screen while the app asks for it.
    SheetHost* m_tour = nullptr;
    /// The session behind the editor screen; it outlives the screen widget.
    std::shared_ptr<EditorParts> m_editor;
    /// Screens replaced while one of their own events ran; deleted later.
    QList<QPointer<QWidget>> m_retiredScreens;
    /// The project browser, hidden while an editor opened from it is shown.
    QPointer<QWidget> m_keptBrowser;
};

} // namespace oryn::app
