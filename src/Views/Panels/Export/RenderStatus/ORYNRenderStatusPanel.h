#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class PaintedView;
class RenderQueue;
class RenderStatusStore;
class SyncCoalescer;

/// The floating "Render Status" panel: the render queue's jobs with their state,
/// progress and remaining time, the cores they keep busy, the render caches' size
/// and the "BG Render" switch; Cancel, Retry and "Clear Done" act on the queue.
class ORYNRenderStatusPanel : public QWidget {
    Q_OBJECT
public:
    /// `store` is the panel's own; by default one over `queue` measuring the
    /// application's caches.
    explicit ORYNRenderStatusPanel(RenderQueue& queue, RenderStatusStore* store = nullptr, QWidget* parent = nullptr);

    RenderStatusStore& renderStore() { return *m_store; }
    void syncNow();

private:
    void rebuildRows();

    RenderStatusStore* m_store;
    QPushButton* m_clearDone = nullptr;
    PaintedView* m_activityDot = nullptr;
    QLabel* m_activityText = nullptr;
    PaintedView* m_cores = nullptr;
    QLabel* m_coresText = nullptr;
    QLabel* m_disk = nullptr;
    QCheckBox* m_background = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
