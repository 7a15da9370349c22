#pragma once

#include <QMainWindow>

class QLabel;
class QMimeData;

namespace oryn {
class ORYNApp;
class ShortcutRouter;
}

namespace oryn::app {

/// The one application window, titled "ORYN", with the whole menu bar. Its content is
/// the screen the application's route names; the screens of later work are shown by
/// name until they exist. Every key equivalent goes through one shortcut router.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 1200;
    static constexpr int kMinimumHeight = 760;

    explicit MainWindow(ORYNApp& app, QWidget* parent = nullptr);

    ShortcutRouter& shortcutRouter() { return *m_router; }
    /// Ids of the items whose key is shown as text only (another item takes the key).
    const QStringList& textOnlyShortcuts() const { return m_textOnly; }
    /// The name of the screen shown now.
    QString screenName() const;
    /// True while the project browser is shown; only it takes dropped packages.
    bool showsProjectBrowser() const;
    /// What a drop offers, one entry per item: its URLs, or else its text.
    static QList<QVariant> offeredDropItems(const QMimeData& mime);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void sync();

    ORYNApp& m_app;
    ShortcutRouter* m_router = nullptr;
    QLabel* m_screen = nullptr;
    QLabel* m_errorLine = nullptr;
    QStringList m_textOnly;
};

} // namespace oryn::app
