#pragma once

#include "Core/Models/Effects/SkyPreset.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class JobRegistry;
class SkyPresetTile;
class SkyReplacementStore;
class SymbolView;
class SyncCoalescer;

/// The floating "Sky Replacement" panel: "Detect Sky" looks for sky in the
/// selected clip on a worker; once a sky is known it shows the presets by
/// category and the blend settings, and "Replace Sky" hands the chosen preset,
/// the edge blend and the lighting match to `onApplySky`. Thin over its
/// SkyReplacementStore.
class ORYNSkyReplacementPanel : public QWidget {
    Q_OBJECT
public:
    using ApplySky = std::function<void(const SkyPreset&, double edgeBlend, double lightingMatch)>;
    /// `clip` gives the selected clip's pictures when "Detect Sky" is pressed.
    ORYNSkyReplacementPanel(JobRegistry& jobs, std::function<std::optional<ClipAnalysisSource>()> clip,
                            ApplySky onApplySky, QWidget* parent = nullptr);
    ~ORYNSkyReplacementPanel() override;

    SkyReplacementStore& skyStore() { return *m_store; }
    QPushButton* detectButton() const { return m_detect; }
    QPushButton* replaceButton() const { return m_replace; }
    QList<SkyPresetTile*> tiles() const { return m_tiles; }
    QStringList categoryHeadings() const;
    void syncNow();

private:
    QWidget* buildHeader();
    QWidget* buildDetectionStatus();
    QWidget* buildDetectedSections();
    QScrollArea* buildPresetGrid();
    QWidget* buildBlendControls();
    QWidget* buildApplyBar();
    void sync();

    SkyReplacementStore* m_store;
    std::function<std::optional<ClipAnalysisSource>()> m_clip;
    ApplySky m_onApplySky;
    SyncCoalescer* m_sync;
    QPushButton* m_detect = nullptr;
    QLabel* m_spinner = nullptr;
    SymbolView* m_statusSymbol = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_confidence = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_detectBar = nullptr;
    QWidget* m_detected = nullptr;
    QList<QLabel*> m_headings;
    QList<SkyPresetTile*> m_tiles;
    QList<BoundSlider*> m_sliders;
    QList<std::pair<QLabel*, std::function<QString()>>> m_values;
    BoundToggle* m_depth = nullptr;
    QWidget* m_replacing = nullptr;
    QProgressBar* m_replaceBar = nullptr;
    QLabel* m_replaceText = nullptr;
    QPushButton* m_replace = nullptr;
};

} // namespace oryn
