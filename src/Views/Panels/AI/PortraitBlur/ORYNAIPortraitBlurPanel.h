#pragma once

#include "Core/Store/AIVision/AIPortraitBlurStore.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class BoundSlider;
class BoundToggle;
class EditorStore;
class JobRegistry;
class SymbolView;
class SyncCoalescer;
class VisionRequests;

/// The floating "AI Portrait Blur" panel: a depth-of-field style, the blur,
/// bokeh and refocus settings, a depth estimate of the selected clip, and "Apply
/// DOF Blur", which hands the settings to the editor. Thin over its
/// AIPortraitBlurStore; hiding the panel drops a running estimate.
class ORYNAIPortraitBlurPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const DOFConfig& config)>;

    ORYNAIPortraitBlurPanel(EditorStore& store, Apply onApplyDOF, JobRegistry* jobs = nullptr,
                            std::shared_ptr<const VisionRequests> requests = {}, QWidget* parent = nullptr);
    ~ORYNAIPortraitBlurPanel() override;

    AIPortraitBlurStore& dofStore() { return *m_dofStore; }
    void estimateDepth();
    void applyBlur();
    void syncNow();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void sync();
    void edit(const std::function<void(DOFConfig&)>& change);
    // The panel's parts, top to bottom, and the slider and toggle lines its sections are made of.
    void buildHeader(QVBoxLayout* column);
    void buildStyleTiles(QVBoxLayout* column);
    void buildDepthSection(QVBoxLayout* stack, QWidget* content);
    void buildBlurSection(QVBoxLayout* stack, QWidget* content);
    void buildBokehSection(QVBoxLayout* stack, QWidget* content);
    void buildAdvancedSection(QVBoxLayout* stack, QWidget* content);
    QWidget* addSlider(QWidget* box, QVBoxLayout* lines, const QString& label, double DOFConfig::*field, double lower,
                       double upper, std::function<QString(const DOFConfig&)> text, const char* name);
    void addToggle(QWidget* box, QVBoxLayout* lines, const QString& label, bool DOFConfig::*field, const char* name);

    EditorStore& m_store;
    Apply m_onApply;
    AIPortraitBlurStore* m_dofStore;
    SyncCoalescer* m_sync;
    QPushButton* m_estimate = nullptr;
    QProgressBar* m_spinner = nullptr;
    QList<QToolButton*> m_styles;
    SymbolView* m_depthMark = nullptr;
    QLabel* m_layers = nullptr;
    QWidget* m_estimating = nullptr;
    QProgressBar* m_depthProgress = nullptr;
    QLabel* m_depthText = nullptr;
    QLabel* m_hint = nullptr;
    struct DOFSliderRow {
        BoundSlider* slider;
        QLabel* value;
        std::function<QString(const DOFConfig&)> text;
    };
    QList<DOFSliderRow> m_rows;
    QWidget* m_refocusRow = nullptr;
    BoundMenuPicker* m_shape = nullptr;
    QList<BoundToggle*> m_toggles;
    QWidget* m_applying = nullptr;
    QProgressBar* m_applyProgress = nullptr;
    QLabel* m_applyText = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace oryn
