#pragma once

#include "Core/Models/Export/BroadcastStandard.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundToggle;
class BroadcastSafeStore;
class JobRegistry;
class SyncCoalescer;
struct PanelApplyContext;

/// The floating "Broadcast Safe" panel: picks a delivery standard, checks the
/// selected clip's decoded levels against it, lists the issues found (pixels and
/// frames), and hands the limiter (standard and strength) to the editor. Thin over
/// its BroadcastSafeStore.
class ORYNBroadcastSafePanel : public QWidget {
    Q_OBJECT
public:
    using ApplyLimiter = std::function<void(BroadcastStandard, double strength)>;
    ORYNBroadcastSafePanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, ApplyLimiter onApplyLimiter,
                           QWidget* parent = nullptr);
    ~ORYNBroadcastSafePanel() override;

    BroadcastSafeStore& safeStore() { return *m_store; }
    void checkLevels();
    void applyLimiter();
    void syncNow();

    /// What the host does with "Apply Broadcast Safe": a "broadcast_safe" effect on
    /// the selected clip with the standard, its peak in nits and the strength.
    static void recordLimiter(const PanelApplyContext& context, BroadcastStandard standard, double strength);

private:
    void buildHeader(QVBoxLayout* column);
    void buildStandardBar(QVBoxLayout* column);
    QWidget* buildStatus();
    QWidget* buildResults(QWidget* status);
    QWidget* buildLimiter();
    void buildApplyBar(QVBoxLayout* column);
    void sync();
    void rebuildIssues();

    std::optional<ClipAnalysisSource> m_clip;
    ApplyLimiter m_onApply;
    BroadcastSafeStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_check = nullptr;
    QLabel* m_busy = nullptr;
    BoundMenuPicker* m_standard = nullptr;
    QLabel* m_range = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_results = nullptr;
    QLabel* m_summaryIcon = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_measured = nullptr;
    QVBoxLayout* m_issueRows = nullptr;
    QLabel* m_empty = nullptr;
    BoundToggle* m_limiter = nullptr;
    QWidget* m_strengthRow = nullptr;
    BoundSlider* m_strength = nullptr;
    QLabel* m_strengthText = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
