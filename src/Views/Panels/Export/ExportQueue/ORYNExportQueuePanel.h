#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oryn {

class SyncCoalescer;
class EditorStore;
class ExportQueueModel;
class RenderQueue;
class SymbolView;

/// The floating "Export Queue" panel: the render queue's exports with their
/// state and progress, "Add" to queue the timeline, Retry on failed rows and the
/// cross to remove (or stop) a row.
class ORYNExportQueuePanel : public QWidget {
    Q_OBJECT
public:
    ORYNExportQueuePanel(RenderQueue& queue, const EditorStore& store, QWidget* parent = nullptr);

    ExportQueueModel& model() { return *m_model; }
    void syncNow();

private:
    void rebuildRows();

    ExportQueueModel* m_model;
    QWidget* m_encoding = nullptr;
    QLabel* m_encodingText = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_summary = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
