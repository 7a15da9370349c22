#pragma once

#include "Core/Models/Color/AutoColorResult.h"
#include "Core/Store/Color/AutoColorPreviewScene.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class AutoColorPreview;
class AutoColorStore;
class BoundSlider;
class BoundToggle;
class JobRegistry;
class SyncCoalescer;
struct PanelApplyContext;

/// The floating "Auto Color" panel: picks a look, measures the selected clip,
/// shows the proposed correction with the clip's frame at the playhead before and
/// after it, and hands the result with the blend strength to the editor. Thin over
/// its AutoColorStore.
class ORYNAutoColorPanel : public QWidget {
    Q_OBJECT
public:
    /// What the panel measures: the clip's media and range, its name, and the
    /// playhead's time from the clip's in point (for the preview).
    struct AutoColorClip {
        ClipAnalysisSource source;
        QString name;
        std::optional<double> playheadSeconds;
        /// The timeline the preview is drawn from; none shows the clip's own picture.
        std::optional<AutoColorPreviewScene> scene;
    };
    using Apply = std::function<void(const AutoColorResult& result, double strength)>;
    ORYNAutoColorPanel(JobRegistry& jobs, std::optional<AutoColorClip> clip, Apply onApplyColor,
                       QWidget* parent = nullptr);
    ~ORYNAutoColorPanel() override;

    AutoColorStore& colorStore() { return *m_store; }
    void analyze();
    void applyColor();
    void syncNow();

    /// What the host does with "Apply Color Correction": an "auto_color" effect on the clip.
    static void recordColor(const PanelApplyContext& context, const AutoColorResult& result, double strength);
    /// "Scene: Flat Contrast" for "flat-contrast".
    static QString sceneText(const QString& sceneType);
    /// Green above a confidence of 0.85, orange up to it.
    static QColor confidenceColour(double confidence);
    /// A tile's value shows in its colour beyond ±0.1, in the secondary text colour within.
    static bool standsOut(double value);

private:
    void buildHeader(QVBoxLayout* column);
    QScrollArea* buildModeChips();
    QWidget* buildBusyState(QWidget* content);
    QWidget* buildResult(QWidget* content);
    QVBoxLayout* buildSummary();
    QHBoxLayout* buildSceneRow();
    QHBoxLayout* buildBlendRow();
    QVBoxLayout* buildApplyBlock();
    QWidget* buildEmptyState(QWidget* content);
    void sync();

    std::optional<AutoColorClip> m_clip;
    Apply m_onApply;
    AutoColorStore* m_store;
    SyncCoalescer* m_sync;
    QPushButton* m_analyze = nullptr;
    QList<QPushButton*> m_modes;
    QWidget* m_busy = nullptr;
    QWidget* m_result = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_error = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_analyzeClip = nullptr;
    AutoColorPreview* m_preview = nullptr;
    QLabel* m_scene = nullptr;
    QLabel* m_confidence = nullptr;
    BoundToggle* m_showSplit = nullptr;
    QList<QLabel*> m_tiles;
    BoundSlider* m_strength = nullptr;
    QLabel* m_strengthText = nullptr;
    BoundToggle* m_applyToAll = nullptr;
};

} // namespace oryn
