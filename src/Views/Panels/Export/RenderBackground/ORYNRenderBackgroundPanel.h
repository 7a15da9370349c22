#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace oryn {

class PaintedView;
class PanelSwitch;
class RenderBackgroundStore;
class SyncCoalescer;

/// The floating "Background Tasks" panel: the four render options, tasks added
/// from a menu, each task's status, progress and remaining time, Start and Pause,
/// Remove from a row's context menu and "Clear Done". Everything it shows is its
/// store's; the store's tasks are jobs of the application's render queue.
class ORYNRenderBackgroundPanel : public QWidget {
    Q_OBJECT
public:
    /// Takes `store` as its own.
    explicit ORYNRenderBackgroundPanel(RenderBackgroundStore* store, QWidget* parent = nullptr);

    RenderBackgroundStore& backgroundStore() { return *m_store; }
    void syncNow();
    /// The context menu of one task's row (empty for a processing task).
    QMenu* contextMenuFor(const QString& taskId, QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRows();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildOptions(QVBoxLayout* column);
    void buildQueueHeading(QVBoxLayout* column);
    void buildControls(QVBoxLayout* column);

    RenderBackgroundStore* m_store;
    PaintedView* m_spinner = nullptr;
    QLabel* m_count = nullptr;
    PanelSwitch* m_background = nullptr;
    PanelSwitch* m_battery = nullptr;
    QSlider* m_cores = nullptr;
    QLabel* m_coresValue = nullptr;
    QComboBox* m_quality = nullptr;
    QWidget* m_rowsHost = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_pause = nullptr;
    SyncCoalescer* m_sync = nullptr;
    int m_spin = 0;
};

} // namespace oryn
