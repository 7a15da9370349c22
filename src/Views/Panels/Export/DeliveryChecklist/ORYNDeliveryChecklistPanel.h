#pragma once

#include "Export/DeliveryRequirement.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class DeliveryChecklistStore;
class EditorStore;
class JobRegistry;
class SyncCoalescer;

/// The floating "Delivery Checklist" panel: the user picks a delivery target,
/// runs the check on the timeline being edited (measured on a worker, with
/// progress and Cancel) and reads the results by section with their counts. A
/// result's quick fix opens the tool that makes the change; the verdict changes
/// only on the next check.
class ORYNDeliveryChecklistPanel : public QWidget {
    Q_OBJECT
public:
    /// Checks run on `jobs` (the shared registry when null).
    explicit ORYNDeliveryChecklistPanel(EditorStore& store, JobRegistry* jobs = nullptr, QWidget* parent = nullptr);

    DeliveryChecklistStore& checkStore() { return *m_checks; }
    /// Opens a tool panel by its flag; `available` tells which tools can open. Without
    /// an opener, or for a tool that is not available, a quick-fix button stays
    /// disabled and says which tool to open.
    void setToolOpener(std::function<void(const QString& flag)> opener,
                       std::function<bool(const QString& flag)> available);
    void syncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildList();
    // The panel's header, platform picker, checking view and results summary.
    void buildHeader(QVBoxLayout* column);
    void buildPlatformPicker(QVBoxLayout* column);
    void buildCheckingView(QVBoxLayout* column);
    void buildSummary(QVBoxLayout* results);

    EditorStore& m_store;
    DeliveryChecklistStore* m_checks;
    std::function<void(const QString&)> m_openTool;
    std::function<bool(const QString&)> m_toolAvailable;
    QPushButton* m_run = nullptr;
    QList<QPushButton*> m_chips;
    /// The target the chips were last styled for (index into the target list);
    /// progress ticks leave them alone.
    int m_styledChip = -1;
    qreal m_styledRatio = 0;
    QScrollArea* m_picker = nullptr;
    QWidget* m_checking = nullptr;
    QLabel* m_checkingText = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_results = nullptr;
    QList<QLabel*> m_tiles;
    QVBoxLayout* m_list = nullptr;
    QWidget* m_empty = nullptr;
    SyncCoalescer* m_sync = nullptr;
    /// The results the list shows, so that it is rebuilt only when they change.
    QList<DeliveryRequirement> m_shown;
};

} // namespace oryn
