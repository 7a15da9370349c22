#pragma once

#include "Core/Models/Audio/ClipAudioAnalysis.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/AudioInspectorCallbacks.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace oryn {

class AudioInspectorModel;
class AudioWaveformView;
class EQCurveView;
class InspectorSectionFlags;
class LoudnessMeterView;
class ORYNAudioPresetStrip;
class ORYNCheckRow;
class ORYNInspectorSection;
class ORYNSliderRow;
class Scheduler;
class SyncCoalescer;

/// The Audio tab for one clip: waveform, role, AI audio, volume and pan, dynamics,
/// enhancement, A/V sync, presets and equaliser, then (with an analysis) channel
/// configuration and loudness, in collapsible sections that remember whether they
/// are open.
///
/// Built for one clip (the panel makes a new one when the selection changes); its
/// state lives in the AudioInspectorModel it owns, and every edit leaves through
/// the callbacks, debounced as the model describes. It never edits the document.
class ORYNAudioInspector : public QWidget {
    Q_OBJECT
public:
    /// `flags` is not owned; null means the shared section flags.
    ORYNAudioInspector(const std::optional<Clip>& clip, std::optional<QList<float>> waveformSamples,
                       std::optional<ClipAudioAnalysis> autoAudio, bool isAnalyzingAudio,
                       AudioInspectorCallbacks callbacks, Scheduler& scheduler, InspectorSectionFlags* flags = nullptr,
                       QWidget* parent = nullptr);
    ~ORYNAudioInspector() override;

    AudioInspectorModel& model() const { return *m_model; }
    /// New inputs from the host (the analysis cache and the waveform cache).
    void setWaveformSamples(std::optional<QList<float>> samples);
    void setAnalysis(std::optional<ClipAudioAnalysis> analysis, bool analyzing);

    /// Puts `foot` (the clip's effect chain) below the last section; the inspector owns it.
    void setFoot(QWidget* foot);

    ORYNInspectorSection* section(const QString& title) const;
    QStringList sectionTitles() const;
    /// The tab's buttons and menus by their visible names, for tests.
    QAbstractButton* button(const QString& name) const;
    void syncNow();

private:
    ORYNInspectorSection* addSection(const QString& title);
    void buildRole();
    void buildAIAudio();
    void buildVolume();
    void buildDynamics();
    void buildEnhancement();
    void buildSync();
    void buildPresets();
    void buildEqualizer();
    void buildChannels();
    void buildLoudness();
    QAbstractButton* makeButton(const QString& name, QWidget* parent);
    ORYNSliderRow* sliderRow(QWidget* parent, const QString& label, std::function<double()> get,
                             std::function<void(double)> set, double lower, double upper, bool ticks,
                             std::optional<double> defaultValue);
    ORYNCheckRow* checkRow(QWidget* parent, const QString& label, std::function<bool()> get,
                           std::function<void(bool)> set);
    void sync();
    void syncRole();
    // The parts of sync(), each section's controls from the model.
    void syncAIAudio(const std::optional<ClipAudioAnalysis>& analysis);
    void syncChannelMenu();
    void syncDynamicsAndSync();
    void syncChannelsAndLoudness(bool analysed);

    AudioInspectorModel* m_model;
    Scheduler& m_scheduler;
    InspectorSectionFlags& m_flags;
    SyncCoalescer* m_sync;
    QVBoxLayout* m_column;
    QList<ORYNInspectorSection*> m_sections;
    QList<ORYNSliderRow*> m_rows;
    QList<ORYNCheckRow*> m_checks;
    QList<QAbstractButton*> m_buttons;

    ORYNInspectorSection* m_waveformSection = nullptr;
    AudioWaveformView* m_waveform = nullptr;
    QToolButton* m_roleMenu = nullptr;
    QToolButton* m_subroleMenu = nullptr;
    QWidget* m_subroleRow = nullptr;
    QWidget* m_analysisCard = nullptr;
    QLabel* m_analysisLabel = nullptr;
    QWidget* m_metrics = nullptr;
    QWidget* m_analysingStrip = nullptr;
    QLabel* m_applyTitle = nullptr;
    QToolButton* m_channelMenu = nullptr;
    QWidget* m_dynamicsSection = nullptr;
    QList<QWidget*> m_compressorRows;
    QWidget* m_limiterRow = nullptr;
    QWidget* m_gateRow = nullptr;
    QLabel* m_detectTitle = nullptr;
    QLabel* m_syncResult = nullptr;
    QWidget* m_eqBlock = nullptr;
    EQCurveView* m_curve = nullptr;
    QList<QAbstractButton*> m_channelButtons;
    QWidget* m_mappingLine = nullptr;
    ORYNInspectorSection* m_channelSection = nullptr;
    ORYNInspectorSection* m_loudnessSection = nullptr;
    QWidget* m_analysisDivider = nullptr;
    QComboBox* m_targetMenu = nullptr;
    LoudnessMeterView* m_meter = nullptr;
};

} // namespace oryn
