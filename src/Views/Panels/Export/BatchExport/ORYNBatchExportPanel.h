#pragma once

#include <QWidget>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class SyncCoalescer;
class BatchExportStore;
class BoundSegmentedPicker;
class EditorStore;
class RenderQueue;

/// The floating "Batch Export" panel: lines up exports of the timeline in the
/// three output shapes, orders them and exports them all through the render
/// queue, with the queue's concurrency and a destination folder.
class ORYNBatchExportPanel : public QWidget {
    Q_OBJECT
public:
    /// Returns the chosen folder, or an empty text when the user cancels.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& current)>;

    ORYNBatchExportPanel(RenderQueue& queue, const EditorStore& store, QWidget* parent = nullptr);

    BatchExportStore& batchStore() { return *m_batch; }
    void setFolderChooser(FolderChooser chooser) { m_chooser = std::move(chooser); }
    void addFromFields();
    void syncNow();

private:
    void rebuildRows();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildAddRow(QVBoxLayout* column);
    void buildDestination(QVBoxLayout* column);
    void buildActionBar(QVBoxLayout* column);

    BatchExportStore* m_batch;
    FolderChooser m_chooser;
    QHBoxLayout* m_badges = nullptr;
    QLabel* m_pending = nullptr;
    QLabel* m_done = nullptr;
    QWidget* m_failedBadge = nullptr;
    QLabel* m_failed = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_preset = nullptr;
    QLabel* m_destination = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    BoundSegmentedPicker* m_concurrency = nullptr;
    QPushButton* m_exportAll = nullptr;
    QPushButton* m_cancel = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
