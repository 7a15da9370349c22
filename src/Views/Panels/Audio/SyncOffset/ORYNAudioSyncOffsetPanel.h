#pragma once

#include "Core/Models/Audio/ChannelDelay.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class AudioSyncOffsetStore;
class BoundSegmentedPicker;
class BoundSlider;
class BoundToggle;
class SyncCoalescer;

/// The floating "Audio Sync Offset" panel over an `AudioSyncOffsetStore`: the A/V
/// offset (slider, quick-set buttons, the read-out in ms, frames or samples), an
/// automatic detection against the clip before the selected one (a job with
/// progress and Cancel; a failure says why and offers nothing to apply), the
/// per-channel delays and the drift and timecode switches. "Apply Sync Offset"
/// hands the offset and the four delays to `onApplyOffset`.
class ORYNAudioSyncOffsetPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        /// The reference and target files of a detection.
        std::function<std::pair<QString, QString>()> detectionFiles;
        std::function<void(double offsetMs, const QList<ChannelDelay>& delays)> onApplyOffset;
    };

    /// Takes ownership of `store`.
    ORYNAudioSyncOffsetPanel(AudioSyncOffsetStore* store, Actions actions, QWidget* parent = nullptr);
    ~ORYNAudioSyncOffsetPanel() override;

    AudioSyncOffsetStore& syncStore() { return *m_store; }
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildOffsetSection(QWidget* content);
    QWidget* buildDetectionSection(QWidget* content);
    QWidget* buildChannelsSection(QWidget* content);
    QWidget* buildAdvancedSection(QWidget* content);
    void buildActionBar(QVBoxLayout* column);
    void sync();

    AudioSyncOffsetStore* m_store;
    Actions m_actions;
    SyncCoalescer* m_sync;
    QLabel* m_readout = nullptr;
    BoundSegmentedPicker* m_unit = nullptr;
    BoundSlider* m_offset = nullptr;
    QList<std::pair<double, QPushButton*>> m_presets;
    QPushButton* m_detect = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_detected = nullptr;
    QLabel* m_detectedText = nullptr;
    QWidget* m_failure = nullptr;
    QLabel* m_failureText = nullptr;
    struct ChannelRow {
        BoundToggle* enabled = nullptr;
        QLabel* name = nullptr;
        BoundSlider* slider = nullptr;
        QLabel* value = nullptr;
    };
    QList<ChannelRow> m_channels;
    BoundToggle* m_drift = nullptr;
    QWidget* m_driftRow = nullptr;
    BoundSlider* m_driftSlider = nullptr;
    QLabel* m_driftValue = nullptr;
    BoundToggle* m_timecode = nullptr;
};

} // namespace oryn
