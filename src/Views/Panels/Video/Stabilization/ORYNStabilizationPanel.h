#pragma once

#include "Core/Models/Video/StabilizationSettings.h"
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
class BoundSegmentedPicker;
class BoundSlider;
class BoundStepper;
class BoundToggle;
class JobRegistry;
class PaintedView;
class PanelSwitch;
class StabilizationPasses;
class StabilizationStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Stabilization" panel: analyses the selected clip's camera motion
/// (the stabilisation pass the viewer and the export draw from) and shows it as a
/// curve, and edits the clip's stabilisation settings. Every change goes to the
/// editor at once (a drag folds into one undo step there); the panel stays open.
/// Thin over its StabilizationStore; the settings live here, as the panel edits them.
class ORYNStabilizationPanel : public QWidget {
    Q_OBJECT
public:
    using Commit = std::function<void(const StabilizationSettings&)>;
    ORYNStabilizationPanel(JobRegistry& jobs, StabilizationPasses& passes, StabilizationSettings settings,
                           std::optional<ClipAnalysisSource> clip, Commit onCommit, QWidget* parent = nullptr);
    ~ORYNStabilizationPanel() override;

    StabilizationStore& stabStore() { return *m_store; }
    const StabilizationSettings& settings() const { return m_settings; }
    /// The analyse button's action.
    void analyze();
    void syncNow();

private:
    QWidget* buildHeader();
    QVBoxLayout* buildAnalysisSection(QWidget* content);
    QVBoxLayout* buildModeGroup();
    QVBoxLayout* buildStrengthGroup();
    QVBoxLayout* buildAdvancedGroup();
    QWidget* buildCropEstimate();
    void sync();
    void edit(const std::function<void(StabilizationSettings&)>& change);
    void paintGraph(QPainter& painter, const QRectF& area) const;

    StabilizationSettings m_settings;
    std::optional<ClipAnalysisSource> m_clip;
    Commit m_onCommit;
    StabilizationStore* m_store;
    SyncCoalescer* m_sync;
    SymbolView* m_symbol = nullptr;
    SymbolView* m_doneMark = nullptr;
    PanelSwitch* m_enabled = nullptr;
    QWidget* m_analysing = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QWidget* m_done = nullptr;
    PaintedView* m_graph = nullptr;
    QLabel* m_tracked = nullptr;
    QLabel* m_failure = nullptr;
    QPushButton* m_analyze = nullptr;
    QWidget* m_controls = nullptr;
    BoundSegmentedPicker* m_mode = nullptr;
    QLabel* m_modeText = nullptr;
    BoundSlider* m_strength = nullptr;
    BoundStepper* m_window = nullptr;
    BoundToggle* m_rollingShutter = nullptr;
    BoundToggle* m_horizon = nullptr;
    QWidget* m_angleRow = nullptr;
    BoundSlider* m_angle = nullptr;
    QLabel* m_angleText = nullptr;
    BoundMenuPicker* m_crop = nullptr;
    BoundToggle* m_zoom = nullptr;
    QLabel* m_cropText = nullptr;
};

} // namespace oryn
