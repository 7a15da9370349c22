#pragma once

#include "Core/Store/Inspector/BatchSelectionSummary.h"
#include "Core/Store/Inspector/InfoInspectorInputs.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oryn {

class BoundSlider;
class InspectorSectionFlags;
class SyncCoalescer;

/// The inspector column while several clips are selected: a summary (count,
/// durations, lanes, roles, quality) and edits that apply to every selected clip
/// at once: grade, volume, speed, rating, colour label, role, disable or enable,
/// delete. Where the clips differ the section says "Mixed"; where they agree it
/// marks their shared value. Every edit leaves through BatchInspectorCallbacks.
///
/// The volume slider commits every move at once, and the store folds one drag into
/// one undo step; the grade sliders apply only through "Apply to All".
class ORYNBatchInspector : public QWidget {
    Q_OBJECT
public:
    explicit ORYNBatchInspector(InspectorSectionFlags* flags = nullptr, QWidget* parent = nullptr);

    void setSummary(BatchSelectionSummary summary);
    const BatchSelectionSummary& summary() const { return m_summary; }
    void setCallbacks(BatchInspectorCallbacks callbacks);
    /// Custom roles offered after the built-in ones.
    void setCustomRoles(QStringList roles);
    void syncNow();

    double batchVolume() const { return m_volume; }
    /// What the volume slider does when moved to `volume` (tests drive it this way too).
    void changeVolume(double volume);
    BoundSlider* volumeSlider() const { return m_volumeSlider; }
    QLabel* volumeText() const { return m_volumeText; }

private:
    void sync();
    // The parts the constructor makes once: the header and the sections whose
    // controls never change.
    void makeHeader(QWidget* content, QVBoxLayout* col);
    void makeGradeSection(QWidget* grade, QVBoxLayout* gradeBody);
    void makeAudioSection(QWidget* audio, QVBoxLayout* audioBody);
    void makeSpeedSection(QWidget* speed, QVBoxLayout* speedBody);
    void buildSummary();
    void buildQuality();
    void buildRating();
    void buildLabels();
    void buildRoles();
    void buildActions();

    InspectorSectionFlags& m_flags;
    BatchSelectionSummary m_summary;
    BatchInspectorCallbacks m_callbacks;
    QStringList m_customRoles;
    SyncCoalescer* m_sync;

    double m_exposure = 0;
    double m_contrast = 0;
    double m_saturation = 0;
    double m_volume = 1.0;
    bool m_volumeTouched = false;

    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QWidget* m_qualitySection = nullptr;
    QVBoxLayout* m_summaryBody = nullptr;
    QVBoxLayout* m_qualityBody = nullptr;
    QVBoxLayout* m_ratingBody = nullptr;
    QVBoxLayout* m_labelBody = nullptr;
    QVBoxLayout* m_roleBody = nullptr;
    QVBoxLayout* m_actionBody = nullptr;
    QList<QWidget*> m_gradeRows;
    BoundSlider* m_volumeSlider = nullptr;
    QLabel* m_volumeText = nullptr;
    QList<QLabel*> m_presetLabels;
};

} // namespace oryn
