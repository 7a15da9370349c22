#pragma once

#include "Core/Models/Animation/ClipRetimingSettings.h"

#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVBoxLayout;

namespace oryn {

class RetimingStore;
class BoundSlider;
class SyncCoalescer;

/// The floating "Retiming" panel: a constant-speed retime of the selected clip
/// (speed gauge, presets, custom percentage, quality, durations, reverse, pitch
/// and end freeze). Every change of the record is handed to `onCommit` at once and
/// the panel stays open; the editor folds a slider drag into one undo step.
class ORYNVideoRetimingPanel : public QWidget {
    Q_OBJECT
public:
    using CommitHandler = std::function<void(const ClipRetimingSettings&)>;

    /// `clipDurationFrames` is 0 without a selected clip. A null `onOpenSpeedRamp`
    /// leaves "Open Variable Speed Editor…" disabled.
    ORYNVideoRetimingPanel(const ClipRetimingSettings& settings, qint64 clipDurationFrames, double timelineFrameRate,
                           CommitHandler onCommit, std::function<void()> onOpenSpeedRamp = {},
                           QWidget* parent = nullptr);
    ~ORYNVideoRetimingPanel() override;

    const ClipRetimingSettings& settings() const { return m_settings; }
    RetimingStore& retimeStore() { return *m_store; }
    void setTimelineFrameRate(double fps);

    /// The preset's record replaces the bound one.
    void applyPreset(int index);
    /// The highlight rule of the preset buttons.
    bool presetActive(int index) const;
    /// A whole-text number in percent sets the speed; anything else changes nothing.
    void setPercentText(const QString& text);
    /// The fraction of the gauge's outline the value arc covers (0.15 + 0.7 × share).
    double gaugeArcEnd() const;
    QString inputDurationText() const;
    QString outputDurationText() const;
    void syncNow();

private:
    void buildHeader(QVBoxLayout* column);
    QWidget* buildGauge(QWidget* content);
    QWidget* buildPresetGrid(QWidget* content);
    QWidget* buildCustomSpeedRow(QWidget* content);
    QWidget* buildQualitySection(QWidget* content);
    QWidget* buildDurations(QWidget* content);
    QWidget* buildAdvancedSection(QWidget* content);
    void edit(const std::function<void(ClipRetimingSettings&)>& change);
    void sync();

    ClipRetimingSettings m_settings;
    qint64 m_clipDurationFrames;
    double m_frameRate;
    CommitHandler m_onCommit;
    std::function<void()> m_onOpenSpeedRamp;
    RetimingStore* m_store;
    SyncCoalescer* m_sync;
    QLabel* m_headerSpeed = nullptr;
    QWidget* m_gauge = nullptr;
    QLabel* m_gaugeSpeed = nullptr;
    QLabel* m_reversedBadge = nullptr;
    QList<QPushButton*> m_presetButtons;
    BoundSlider* m_slider = nullptr;
    QLineEdit* m_percent = nullptr;
    QComboBox* m_quality = nullptr;
    QLabel* m_qualityText = nullptr;
    QLabel* m_input = nullptr;
    QLabel* m_output = nullptr;
    QCheckBox* m_reverse = nullptr;
    QCheckBox* m_pitch = nullptr;
    QCheckBox* m_freeze = nullptr;
    QWidget* m_freezeRow = nullptr;
    QSpinBox* m_freezeFrames = nullptr;
    QLabel* m_freezeSeconds = nullptr;
};

} // namespace oryn
