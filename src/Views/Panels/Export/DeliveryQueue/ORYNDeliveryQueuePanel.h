#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class SyncCoalescer;
class DeliveryQueueStore;
class EditorStore;
class RenderQueue;
struct DeliveryJob;

/// The floating "Delivery Queue" panel: deliveries of the timeline in the
/// delivery presets, their totals, and start, pause, cancel, retry and remove.
class ORYNDeliveryQueuePanel : public QWidget {
    Q_OBJECT
public:
    ORYNDeliveryQueuePanel(RenderQueue& queue, const EditorStore& store, QWidget* parent = nullptr);

    DeliveryQueueStore& deliveryStore() { return *m_delivery; }
    /// The context menu of a job's row, as a secondary click opens it.
    QMenu* contextMenuFor(const DeliveryJob& job, QWidget* parent);
    void syncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();

    DeliveryQueueStore* m_delivery;
    QLabel* m_count = nullptr;
    QComboBox* m_preset = nullptr;
    QList<QLabel*> m_stats;
    QLabel* m_message = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_pause = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
