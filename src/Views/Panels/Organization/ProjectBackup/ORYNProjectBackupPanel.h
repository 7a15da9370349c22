#pragma once

#include "Core/Store/History/BackupProject.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ProjectBackupStore;
class SyncCoalescer;
struct Timeline;

/// The floating "Project Backup" panel: "Back Up Now", the backup settings (stored
/// for the next launch) and the open project's backups, newest first, each with
/// Restore, a milestone flag and delete. A restore goes through `onRestore`
/// (the editor's replaceTimeline, one undo step); what a backup or restore did or
/// why it failed shows in the panel's status line.
class ORYNProjectBackupPanel : public QWidget {
    Q_OBJECT
public:
    using ProjectSource = std::function<BackupProject()>;
    using RestoreHandler = std::function<void(const Timeline&)>;

    ORYNProjectBackupPanel(EditorStore& store, std::shared_ptr<ProjectBackupStore> backups, ProjectSource project,
                           RestoreHandler onRestore, QWidget* parent = nullptr);
    ~ORYNProjectBackupPanel() override;

    void backUpNow();
    void restore(const QString& entryID);
    void syncNow();
    /// The status line's text (the last message of the backup store).
    QString statusText() const;

private:
    void sync();
    // The panel's parts, top to bottom, and the settings' connections.
    void buildHeader(QVBoxLayout* column);
    void buildSettings(QVBoxLayout* column);
    void connectSettings();
    void buildBackupList(QVBoxLayout* column);
    void buildStatusBar(QVBoxLayout* column);
    void rebuildRows();
    void chooseExternalFolder();

    EditorStore& m_store;
    std::shared_ptr<ProjectBackupStore> m_backupStore;
    ProjectBackupStore& m_backups;
    ProjectSource m_project;
    RestoreHandler m_onRestore;
    SyncCoalescer* m_sync;
    QPushButton* m_backUpNow = nullptr;
    QProgressBar* m_busy = nullptr;
    QComboBox* m_trigger = nullptr;
    QComboBox* m_destination = nullptr;
    QPushButton* m_choose = nullptr;
    QLabel* m_folder = nullptr;
    QSpinBox* m_keep = nullptr;
    QCheckBox* m_compress = nullptr;
    QCheckBox* m_includeMedia = nullptr;
    QLabel* m_countdown = nullptr;
    QProgressBar* m_progress = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
    /// The ids the rows show, so a tick of the countdown does not rebuild them.
    QList<QString> m_shownRows;
    QString m_shownSignature;
};

} // namespace oryn
