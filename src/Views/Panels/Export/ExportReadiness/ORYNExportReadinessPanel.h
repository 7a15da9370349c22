#pragma once

#include "Export/ReadinessCheck.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class ExportReadinessStore;
class SyncCoalescer;
class SymbolView;

/// The floating "Export Readiness" panel: runs the pre-flight checks on the
/// timeline being edited (measured on a worker, with progress and Cancel), shows
/// the counts, a verdict, category chips and one row per check, carries out a
/// check's fix as an undo step (the checks then run again), and hands over to the
/// export. A thin view over ExportReadinessStore.
class ORYNExportReadinessPanel : public QWidget {
    Q_OBJECT
public:
    /// `readiness` is owned by the panel; `onExport` runs the editor's export.
    ORYNExportReadinessPanel(ExportReadinessStore* readiness, std::function<void()> onExport,
                             QWidget* parent = nullptr);

    ExportReadinessStore& readinessStore() { return *m_readiness; }
    void syncNow();

private:
    void rebuildList();
    // The panel's parts, top to bottom: the header, the run's progress, the results' rows and the empty state.
    void buildHeader(QVBoxLayout* column);
    void buildRunProgress(QVBoxLayout* column);
    void buildSummaryRow(QVBoxLayout* results);
    void buildCategoryFilter(QVBoxLayout* results);
    void buildExportBar(QVBoxLayout* results);
    void buildEmptyState(QVBoxLayout* column);

    ExportReadinessStore* m_readiness;
    std::function<void()> m_onExport;
    QPushButton* m_run = nullptr;
    QWidget* m_running = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_results = nullptr;
    QList<QLabel*> m_tiles;
    SymbolView* m_verdictSymbol = nullptr;
    QLabel* m_verdict = nullptr;
    QList<QPushButton*> m_chips;
    QVBoxLayout* m_list = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_exportNow = nullptr;
    QPushButton* m_exportAnyway = nullptr;
    QWidget* m_empty = nullptr;
    SyncCoalescer* m_sync = nullptr;
    QList<ReadinessCheck> m_shown;
};

} // namespace oryn
