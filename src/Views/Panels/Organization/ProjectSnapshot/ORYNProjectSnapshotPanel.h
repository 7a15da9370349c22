#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ProjectSnapshotStore;
class SyncCoalescer;
struct Timeline;

/// The floating "Project History" panel: captures the current timeline as a named
/// snapshot (with notes) or an auto-save, lists the project's snapshots newest
/// first, renames and deletes them, and restores one (after a confirmation) over
/// the current timeline through `onRestore`, one undo step.
class ORYNProjectSnapshotPanel : public QWidget {
    Q_OBJECT
public:
    using RestoreHandler = std::function<void(const Timeline&)>;

    ORYNProjectSnapshotPanel(EditorStore& store, std::unique_ptr<ProjectSnapshotStore> snapshots,
                             RestoreHandler onRestore, QWidget* parent = nullptr);
    ~ORYNProjectSnapshotPanel() override;

    ProjectSnapshotStore& snapshotStore() { return *m_snapshots; }

    void showCreateSheet();
    void cancelCreateSheet();
    /// The sheet's "Save": captures with the typed name and notes, then clears and closes the sheet.
    void saveFromSheet(const QString& name, const QString& notes);
    void autoSaveNow();
    void select(const QString& id);
    /// Asks for confirmation; confirmRestore() then restores.
    void requestRestore(const QString& id);
    void confirmRestore();
    void cancelRestore();
    void startRename(const QString& id);
    void commitRename(const QString& text);
    void remove(const QString& id);
    void syncNow();

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<ProjectSnapshotStore> m_snapshots;
    RestoreHandler m_onRestore;
    SyncCoalescer* m_sync;
    std::optional<QString> m_selectedID;
    std::optional<QString> m_renamingID;
    std::optional<QString> m_confirmRestoreID;
    QLabel* m_count = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_errorBanner = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_confirmBar = nullptr;
    QLabel* m_confirmText = nullptr;
    QWidget* m_sheet = nullptr;
    QLineEdit* m_newName = nullptr;
    QPlainTextEdit* m_newNotes = nullptr;
    QLineEdit* m_renameField = nullptr;
};

} // namespace oryn
