#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ProjectVersionStore;
class SyncCoalescer;
struct ProjectVersion;
struct Timeline;

/// The floating "Version History" panel: saves the current timeline as a named
/// version (the "Save Version" sheet), lists the open project's versions newest
/// first with milestones, and restores one to a new branch: the version's stored
/// timeline goes to `onRestoreVersion`, which adds it beside the current one.
class ORYNProjectVersionPanel : public QWidget {
    Q_OBJECT
public:
    using RestoreHandler = std::function<void(const ProjectVersion&, const Timeline& branch)>;

    ORYNProjectVersionPanel(EditorStore& store, std::unique_ptr<ProjectVersionStore> versions,
                            RestoreHandler onRestoreVersion, QWidget* parent = nullptr);
    ~ORYNProjectVersionPanel() override;

    ProjectVersionStore& versionStore() { return *m_versions; }
    void showSaveSheet();
    void cancelSaveSheet();
    /// The sheet's "Save": closes the sheet, saves the version, clears the fields.
    void saveFromSheet();
    void select(const QString& id);
    void toggleMilestone(const QString& id);
    void restore(const QString& id);
    void remove(const QString& id);
    QString statusText() const;
    void syncNow();

private:
    QString projectID() const;
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::unique_ptr<ProjectVersionStore> m_versions;
    RestoreHandler m_onRestore;
    SyncCoalescer* m_sync;
    std::optional<QString> m_selectedID;
    QString m_status;
    QPushButton* m_saveVersion = nullptr;
    QProgressBar* m_busy = nullptr;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_sheet = nullptr;
    QLineEdit* m_newName = nullptr;
    QPlainTextEdit* m_newDescription = nullptr;
    QLabel* m_statusLine = nullptr;
};

} // namespace oryn
