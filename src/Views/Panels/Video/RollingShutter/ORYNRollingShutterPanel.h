#pragma once

#include "Core/Models/Video/RollingShutterConfig.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundToggle;
class JobRegistry;
class RollingShutterStore;
class SyncCoalescer;

/// The floating "Rolling Shutter" panel: measures the selected clip's skew,
/// offers a preset amount or a custom strength, the scan direction, the render
/// quality and the motion option, and hands the correction to the editor, which
/// draws it in the viewer and the export. Thin over its RollingShutterStore.
class ORYNRollingShutterPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const RollingShutterConfig&)>;
    ORYNRollingShutterPanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, Apply onApplyCorrection,
                            QWidget* parent = nullptr);
    ~ORYNRollingShutterPanel() override;

    RollingShutterStore& shutterStore() { return *m_store; }
    void analyze();
    void applyCorrection();
    void syncNow();

private:
    QWidget* buildAmountChoices(QWidget* amount);
    void buildHeader(QVBoxLayout* column);
    void buildAnalysisSection(QWidget* content, QVBoxLayout* stack);
    QWidget* buildAmountSection(QWidget* content);
    QWidget* buildOptionsSection(QWidget* content);
    void sync();

    std::optional<ClipAnalysisSource> m_clip;
    Apply m_onApply;
    RollingShutterStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QLabel* m_spinner = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QWidget* m_resultBox = nullptr;
    QLabel* m_resultText = nullptr;
    QPushButton* m_applySuggested = nullptr;
    QLabel* m_hint = nullptr;
    QWidget* m_amounts = nullptr;
    QList<QRadioButton*> m_amountChoices;
    BoundToggle* m_custom = nullptr;
    QWidget* m_strengthRow = nullptr;
    BoundSlider* m_strength = nullptr;
    QLabel* m_strengthValue = nullptr;
    BoundMenuPicker* m_scan = nullptr;
    BoundMenuPicker* m_quality = nullptr;
    BoundToggle* m_motion = nullptr;
};

} // namespace oryn
