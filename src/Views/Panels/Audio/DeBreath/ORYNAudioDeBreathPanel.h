#pragma once

#include "Core/Engine/Audio/Repair/BreathDetectionResult.h"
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

class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class DeBreathStore;
class SyncCoalescer;

/// The floating "De-Breath & Room Tone" panel: finds the breaths in a clip's
/// audio, lists them for review and hands the chosen ones with the reduction
/// settings to the editor. Thin over its DeBreathStore; closing it stops the
/// analysis.
class ORYNAudioDeBreathPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<BreathDetectionResult>&, double attenuationDB, int fadeFrames,
                                     bool roomToneFill)>;
    ORYNAudioDeBreathPanel(std::optional<MediaAsset> clip, Apply onApply, QWidget* parent = nullptr);
    ~ORYNAudioDeBreathPanel() override;

    DeBreathStore& breathStore() { return *m_breaths; }
    void analyze();
    void apply();
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    void buildDetectionSettings(QWidget* content, QVBoxLayout* stack);
    void buildRoomToneSettings(QWidget* content, QVBoxLayout* stack);
    QWidget* buildBreathList(QWidget* content);
    QHBoxLayout* buildActions(QWidget* content);
    void sync();
    void rebuildList();

    std::optional<MediaAsset> m_clip;
    Apply m_onApply;
    DeBreathStore* m_breaths;
    SyncCoalescer* m_sync;
    QLabel* m_count = nullptr;
    BoundSegmentedPicker* m_sensitivity = nullptr;
    BoundSlider* m_attenuation = nullptr;
    QLabel* m_attenuationValue = nullptr;
    QLabel* m_fadeValue = nullptr;
    BoundToggle* m_roomTone = nullptr;
    QWidget* m_roomToneRows = nullptr;
    QList<BoundSlider*> m_roomSliders;
    QList<QLabel*> m_roomValues;
    QLabel* m_busy = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_analyze = nullptr;
    QPushButton* m_apply = nullptr;
    int m_shownRows = -1;
};

} // namespace oryn
