#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class BoundToggle;
class NoiseReductionStore;
class PanelSwitch;
class SymbolView;
class SyncCoalescer;
struct NoiseReductionSettings;

/// The floating "Noise Reduction" panel: a preset mode, threshold, reduction,
/// sensitivity, the bands to treat and their cut-offs, and a threshold from a
/// measured noise floor; "Apply" hands the record to the editor, which records it
/// as the clip's "noise_reduction" effect (heard in the mix as a band gate).
class ORYNNoiseReductionPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const NoiseReductionSettings&)>;
    /// `clip` is the selected clip's media asset; `fromSeconds`/`toSeconds` its range.
    ORYNNoiseReductionPanel(std::optional<MediaAsset> clip, std::optional<double> fromSeconds,
                            std::optional<double> toSeconds, Apply onApply, QWidget* parent = nullptr);
    ~ORYNNoiseReductionPanel() override;

    NoiseReductionStore& reductionStore() { return *m_reduction; }
    void setShowAdvanced(bool shown);
    void autoDetectFloor();
    void apply();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QHBoxLayout* buildModes(QWidget* content);
    QWidget* buildBody(QWidget* content);
    QHBoxLayout* buildBandsRow();
    QHBoxLayout* buildActionsRow();
    void sync();

    std::optional<MediaAsset> m_clip;
    std::optional<double> m_from, m_to;
    Apply m_onApply;
    NoiseReductionStore* m_reduction;
    SyncCoalescer* m_sync;
    bool m_showAdvanced = false;
    SymbolView* m_icon = nullptr;
    BoundToggle* m_bypass = nullptr;
    PanelSwitch* m_enabled = nullptr;
    QList<QPushButton*> m_modes;
    QWidget* m_body = nullptr;
    QWidget* m_advanced = nullptr;
    QList<BoundSlider*> m_sliders;
    QList<QLabel*> m_values;
    QList<BoundToggle*> m_bands;
    QPushButton* m_more = nullptr;
    QLabel* m_floor = nullptr;
    QLabel* m_floorError = nullptr;
    QPushButton* m_detect = nullptr;
    QLabel* m_analyzing = nullptr;
};

} // namespace oryn
