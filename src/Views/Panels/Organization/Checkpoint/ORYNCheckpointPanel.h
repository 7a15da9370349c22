#pragma once

#include "Core/Store/History/CheckpointStore.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;
struct Timeline;

/// The floating "Checkpoints" panel: records the current timeline as a named
/// checkpoint (the "New Checkpoint" sheet), lists the project's checkpoints newest
/// first (manual ones marked, automatic ones from before an export with a clock),
/// and restores one over the current timeline ("Restore Checkpoint", one undo
/// step), forks one into a new project or deletes it. The footer shows the
/// store's last message, else the count.
class ORYNCheckpointPanel : public QWidget {
    Q_OBJECT
public:
    using RestoreHandler = std::function<void(const Timeline&)>;
    using ForkHandler = std::function<CheckpointStore::ForkResult(const Timeline&, const ProjectCheckpoint&)>;

    ORYNCheckpointPanel(EditorStore& store, std::shared_ptr<CheckpointStore> checkpoints, RestoreHandler onRestore,
                        ForkHandler onFork, QWidget* parent = nullptr);
    ~ORYNCheckpointPanel() override;

    CheckpointStore& checkpointStore() { return *m_checkpoints; }

    void showNewSheet();
    void cancelNewSheet();
    /// The sheet's "Save": records with the typed name and note, then clears and closes the sheet.
    void saveNewCheckpoint();
    void select(const QString& id);
    void restore(const QString& id);
    void fork(const QString& id);
    void remove(const QString& id);
    void syncNow();
    QString footerText() const;

private:
    void sync();
    void rebuildRows();

    EditorStore& m_store;
    std::shared_ptr<CheckpointStore> m_checkpoints;
    RestoreHandler m_onRestore;
    ForkHandler m_onFork;
    SyncCoalescer* m_sync;
    std::optional<QString> m_selectedID;
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QWidget* m_sheet = nullptr;
    QLineEdit* m_newName = nullptr;
    QLineEdit* m_newNote = nullptr;
    QLabel* m_footer = nullptr;
};

} // namespace oryn
