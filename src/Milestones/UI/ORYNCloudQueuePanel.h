#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class CloudRenderQueue;
class SyncCoalescer;

/// The cloud render queue as a sheet: every job with its kind, status and
/// progress, and Cancel for the ones not finished. It starts nothing; it redraws
/// whenever the queue changes.
class ORYNCloudQueuePanel : public QWidget {
    Q_OBJECT
public:
    ORYNCloudQueuePanel(CloudRenderQueue& queue, std::function<void()> dismiss, QWidget* parent = nullptr);
    QLabel* subtitle() const { return m_subtitle; }
    /// Rebuilds at once (tests and renders).
    void syncNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();

    CloudRenderQueue& m_queue;
    QLabel* m_subtitle = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
