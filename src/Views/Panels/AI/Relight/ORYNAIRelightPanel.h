#pragma once

#include "Core/Store/AIVision/AIRelightStore.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class EditorStore;
class JobRegistry;
class RelightCanvas;
class SyncCoalescer;
class VisionRequests;

/// The floating "AI Relight" panel: lighting presets for the first light, a
/// canvas to place the lights, a row per light (on/off, intensity, remove), the
/// fill ratio and ambient level, "Analyze Depth" on the selected clip, and "Apply
/// Relight", which hands every light and both levels to the editor. Thin over its
/// AIRelightStore; hiding the panel drops a running analysis.
class ORYNAIRelightPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<LightSource>& lights, double fillRatio, double ambientLevel)>;

    ORYNAIRelightPanel(EditorStore& store, Apply onApplyRelight, JobRegistry* jobs = nullptr,
                       std::shared_ptr<const VisionRequests> requests = {}, QWidget* parent = nullptr);
    ~ORYNAIRelightPanel() override;

    AIRelightStore& relightStore() { return *m_relightStore; }
    RelightCanvas* canvas() const { return m_canvas; }
    void analyzeDepth();
    void applyRelight();
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildPresetChips(QVBoxLayout* column);
    void buildLightList(QVBoxLayout* column);
    void buildGlobalSliders(QVBoxLayout* column);
    void buildApplyBar(QVBoxLayout* column);
    void rebuildLights();

    EditorStore& m_store;
    Apply m_onApply;
    AIRelightStore* m_relightStore;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QProgressBar* m_spinner = nullptr;
    RelightCanvas* m_canvas = nullptr;
    QVBoxLayout* m_lightRows = nullptr;
    QStringList m_shownLights;
    struct LightRowWidgets {
        QString id;
        BoundToggle* enabled = nullptr;
        QWidget* dot = nullptr;
        QLabel* temperature = nullptr;
        BoundSlider* intensity = nullptr;
    };
    QList<LightRowWidgets> m_rows;
    BoundSlider* m_fill = nullptr;
    QLabel* m_fillValue = nullptr;
    BoundSlider* m_ambient = nullptr;
    QLabel* m_ambientValue = nullptr;
    QWidget* m_hint = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_analysisProgress = nullptr;
    QProgressBar* m_applyProgress = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
