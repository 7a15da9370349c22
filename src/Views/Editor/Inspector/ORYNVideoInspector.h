#pragma once

#include "Core/Models/Color/GradeParams.h"
#include "Core/Store/Inspector/ORYNColorCorrectionMode.h"
#include "Core/Store/Inspector/VideoGradeControl.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QBoxLayout;
class QToolButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

struct Clip;
class BoundSegmentedPicker;
class BoundSlider;
class InspectorSectionFlags;
class ORYNColorGradePresetStrip;
class ORYNColorWheelsSection;
class ORYNColorBoardSection;
struct ScopeViewData;
class ORYNInspectorSection;
class ORYNSliderRow;
class Scheduler;
class SyncCoalescer;
class VideoInspectorModel;
class VideoCurvesModel;
class VideoCompositingModel;
class VideoSpeedModel;
class VideoKenBurnsModel;
class VideoTreatmentsModel;
class VideoRestorationModel;
class ORYNKenBurnsSection;
class ORYNSpeedSection;
class ORYNKeyframeDiamond;
class ORYNCheckRow;
class ClipScopeSampler;
class ORYNColorCurvesEditor;
class ORYNHueSatCurvesEditor;
class VideoTransformModel;
class ORYNXYRow;
class BoundToggle;

/// The Video tab for one clip: white balance, light with its mix, looks, the
/// colour wheels, the RGB and hue/sat curves, transform, crop and corner pin, in collapsible sections that
/// remember whether they are open.
///
/// Built for one clip (the panel makes a new one when the selection changes); its
/// state lives in a VideoInspectorModel it owns, and the grade leaves only through
/// the callbacks at once, keyed per control, so the store makes one slider drag one undo step.
class ORYNVideoInspector : public QWidget {
    Q_OBJECT
public:
    /// `flags` is not owned; null means the shared section flags.
    ORYNVideoInspector(const std::optional<Clip>& clip, const std::optional<GradeParams>& autoGrade,
                       VideoInspectorCallbacks callbacks, Scheduler& scheduler, InspectorSectionFlags* flags = nullptr,
                       QWidget* parent = nullptr);
    ~ORYNVideoInspector() override;

    VideoInspectorModel& model() const { return *m_model; }
    VideoTransformModel& transformModel() const { return *m_transform; }
    VideoCurvesModel& curvesModel() const { return *m_curves; }
    VideoCompositingModel& compositingModel() const { return *m_compositing; }
    VideoSpeedModel& speedModel() const { return *m_speed; }
    ORYNSpeedSection* speedSection() const { return m_speedSection; }
    VideoKenBurnsModel& kenBurnsModel() const { return *m_kenBurns; }
    VideoTreatmentsModel& treatmentsModel() const { return *m_treatments; }
    VideoRestorationModel& restorationModel() const { return *m_restoration; }
    QToolButton* tapeRestorationButton() const { return m_tapeButton; }
    QToolButton* upscaleButton() const { return m_upscaleButton; }
    QToolButton* sampleColorButton() const { return m_sampleColor; }
    QToolButton* matchAllButton() const { return m_matchAll; }
    QLabel* colorMatchCaption() const { return m_matchCaption; }
    QToolButton* saveEffectsPresetButton() const { return m_savePreset; }
    QToolButton* autoGradeButton() const { return m_autoGrade; }
    QToolButton* copyGradeButton() const { return m_copyGrade; }
    QToolButton* pasteGradeButton() const { return m_pasteGrade; }
    QToolButton* resetGradeButton() const { return m_resetGrade; }
    QToolButton* matchSceneButton() const { return m_matchScene; }
    QLabel* sceneLine() const { return m_sceneLine; }
    /// The conform buttons Fit, Fill, None.
    QToolButton* conformButton(int index) const { return m_conformButtons[static_cast<size_t>(index)]; }
    /// The switches and sliders of SPATIAL and REDUCE NOISE that send command texts.
    const QList<ORYNCheckRow*>& treatmentChecks() const { return m_treatmentChecks; }
    ORYNKenBurnsSection* kenBurnsSection() const { return m_kenBurnsSection; }
    /// The timeline frame under the playhead: the keyframe buttons follow it.
    void setPlayheadFrame(qint64 frame);
    /// Frames per second of the timeline, for the transition's length in seconds.
    void setTimelineFrameRate(double fps);
    /// Passes the inspected clip as the document holds it now to both models.
    void clipChanged(const std::optional<Clip>& clip);
    /// Re-reads whether a colour-match source is sampled (the command handler keeps it).
    void refreshColorMatch() { syncColorMatch(); }
    /// The clip's media file and its in-point in seconds: the scopes under the wheels
    /// show that frame once measured (no file: empty scopes).
    void setClipMedia(const std::optional<QString>& path, double inPointSeconds);
    ClipScopeSampler& scopeSampler() const { return *m_scopeSampler; }
    /// Pushes the model into the controls now (otherwise once per event-loop turn).
    void syncNow();
    /// Puts `foot` (the advanced colour panel) under a divider at the tab's end, at
    /// the tab's width and the height of what it holds.
    void setFoot(QWidget* foot);
    QWidget* foot() const { return m_foot; }

    /// The section of `title` ("LIGHT", …), or null.
    ORYNInspectorSection* section(const QString& title) const;
    QStringList sectionTitles() const;
    ORYNSliderRow* sliderRow(VideoGradeControl control) const { return m_rows[static_cast<size_t>(control)]; }
    BoundSlider* mixSlider() const { return m_mixSlider; }
    QLabel* mixReadout() const { return m_mixReadout; }
    QAbstractButton* mixReset() const { return m_mixReset; }
    QAbstractButton* autoWhiteBalanceButton() const { return m_autoWB; }
    QAbstractButton* whiteBalanceResetButton() const { return m_resetWB; }
    ORYNColorGradePresetStrip* looks() const { return m_looks; }
    BoundSegmentedPicker* modePicker() const { return m_modePicker; }
    /// The control set of the colour-correction mode: the wheels or the board (the other is null).
    ORYNColorWheelsSection* wheels() const;
    ORYNColorBoardSection* colorBoard() const;
    ORYNColorCurvesEditor* curvesEditor() const { return m_curvesEditor; }
    ORYNHueSatCurvesEditor* hueSatEditor() const { return m_hueSatEditor; }
    ORYNSliderRow* rotationRow() const { return m_rotation; }
    ORYNSliderRow* opacityRow() const { return m_opacity; }
    /// The keyframe button of "opacity", "position", "scale" or "rotation".
    ORYNKeyframeDiamond* keyframeButton(const QString& parameter) const { return m_diamonds.value(parameter); }
    BoundToggle* broadcastSafeSwitch() const { return m_broadcastSwitch; }
    ORYNCheckRow* reduceWhiteRow() const { return m_reduceWhite; }
    QWidget* broadcastSafeStatus() const { return m_safeStatus; }
    /// The TRANSITION controls (null when the section is absent).
    QToolButton* transitionTypeButton() const { return m_transitionType; }
    BoundSlider* transitionDurationSlider() const { return m_transitionDuration; }
    QLabel* transitionDurationReadout() const { return m_durationReadout; }
    QToolButton* alignmentButton(int index) const { return m_alignButtons[static_cast<size_t>(index)]; }
    /// The crop rows Left, Right, Top, Bottom.
    ORYNSliderRow* cropRow(int index) const { return m_cropRows[static_cast<size_t>(index)]; }
    QAbstractButton* flipButton(bool vertical) const { return vertical ? m_flipV : m_flipH; }
    QAbstractButton* cropTypeButton(int index) const { return m_cropTypes[static_cast<size_t>(index)]; }
    QAbstractButton* cropReset() const { return m_cropReset; }
    BoundToggle* cornerPinSwitch() const { return m_cornerSwitch; }
    QAbstractButton* cornerReset() const { return m_cornerReset; }
    QWidget* cornerRows() const { return m_cornerRows; }

private:
    ORYNInspectorSection* addSection(const QString& title);
    void buildWhiteBalance();
    void buildLight();
    /// A slider for one grade value, described by the grade's parameter schema.
    void addGradeRow(VideoGradeControl control, ORYNInspectorSection* section);
    void buildLooks();
    void buildColorCorrection();
    void showCorrectionSet();
    std::optional<ScopeViewData> scopeView() const;
    void buildCurves();
    void buildCompositing();
    void buildBroadcastSafe();
    void buildTransition();
    void syncCompositing();
    /// `row` with the keyframe button of `parameter` after it.
    QWidget* withKeyframeButton(QWidget* row, const QString& parameter, QWidget* parent);
    void buildTransform();
    void buildCrop();
    void buildDistort();
    void buildSpeed();
    void buildKenBurns();
    void buildSpatial();
    void buildReduceNoise();
    void syncTreatments();
    void buildTapeRestoration();
    void buildUpscale();
    void syncRestoration();
    void buildColorMatch();
    void syncColorMatch();
    void buildAIColor();
    void syncAIColor();
    ORYNCheckRow* addTreatmentCheck(const QString& label, bool (VideoTreatmentsModel::*get)() const,
                                    void (VideoTreatmentsModel::*set)(bool), QWidget* parent, QBoxLayout* into);
    ORYNSliderRow* addTreatmentSlider(const QString& label, std::function<double()> get,
                                      std::function<void(double)> set, double upper, std::optional<double> reset,
                                      QWidget* parent, QBoxLayout* into);
    void syncGeometry();
    void sync();

    VideoInspectorModel* m_model;
    VideoTransformModel* m_transform;
    VideoCurvesModel* m_curves;
    VideoCompositingModel* m_compositing;
    VideoSpeedModel* m_speed;
    ORYNSpeedSection* m_speedSection = nullptr;
    VideoKenBurnsModel* m_kenBurns;
    ORYNKenBurnsSection* m_kenBurnsSection = nullptr;
    VideoTreatmentsModel* m_treatments;
    QList<ORYNCheckRow*> m_treatmentChecks;
    QList<ORYNSliderRow*> m_treatmentSliders;
    QWidget* m_stabilizationGroup = nullptr;
    QWidget* m_smoothingRows = nullptr;
    QWidget* m_noiseRows = nullptr;
    QWidget* m_sharpenRows = nullptr;
    std::array<QToolButton*, 2> m_methodButtons{};
    std::array<QToolButton*, 3> m_conformButtons{};
    VideoRestorationModel* m_restoration;
    QList<ORYNCheckRow*> m_restorationChecks;
    QList<ORYNSliderRow*> m_restorationSliders;
    QToolButton* m_tapeButton = nullptr;
    QToolButton* m_upscaleButton = nullptr;
    std::array<QToolButton*, 3> m_targetButtons{};
    std::array<QToolButton*, 4> m_aspectButtons{};
    QToolButton* m_sampleColor = nullptr;
    QToolButton* m_matchAll = nullptr;
    QLabel* m_matchCaption = nullptr;
    QToolButton* m_savePreset = nullptr;
    QLabel* m_sceneLine = nullptr;
    QToolButton* m_autoGrade = nullptr;
    QToolButton* m_copyGrade = nullptr;
    QToolButton* m_pasteGrade = nullptr;
    QToolButton* m_resetGrade = nullptr;
    QToolButton* m_matchScene = nullptr;
    std::optional<QString> m_mediaPath;
    ClipScopeSampler* m_scopeSampler;
    Scheduler& m_scheduler;
    InspectorSectionFlags& m_flags;
    SyncCoalescer* m_sync;
    QVBoxLayout* m_column;
    QList<ORYNInspectorSection*> m_sections;
    std::array<ORYNSliderRow*, 9> m_rows{};
    BoundSlider* m_mixSlider = nullptr;
    QLabel* m_mixReadout = nullptr;
    QAbstractButton* m_mixReset = nullptr;
    QAbstractButton* m_autoWB = nullptr;
    QAbstractButton* m_resetWB = nullptr;
    ORYNColorGradePresetStrip* m_looks = nullptr;
    BoundSegmentedPicker* m_modePicker = nullptr;
    QPointer<ORYNColorWheelsSection> m_wheels;
    QPointer<ORYNColorBoardSection> m_board;
    QBoxLayout* m_correctionBody = nullptr;
    std::optional<ORYNColorCorrectionMode> m_shownMode;
    ORYNColorCurvesEditor* m_curvesEditor = nullptr;
    ORYNHueSatCurvesEditor* m_hueSatEditor = nullptr;
    std::array<ORYNXYRow*, 2> m_xyRows{};
    ORYNSliderRow* m_rotation = nullptr;
    QAbstractButton* m_flipH = nullptr;
    QAbstractButton* m_flipV = nullptr;
    std::array<QAbstractButton*, 2> m_cropTypes{};
    QAbstractButton* m_cropReset = nullptr;
    std::array<ORYNSliderRow*, 4> m_cropRows{};
    BoundToggle* m_cornerSwitch = nullptr;
    QAbstractButton* m_cornerReset = nullptr;
    QWidget* m_cornerRows = nullptr;
    std::array<ORYNXYRow*, 4> m_corners{};
    ORYNSliderRow* m_opacity = nullptr;
    QMap<QString, ORYNKeyframeDiamond*> m_diamonds;
    BoundToggle* m_broadcastSwitch = nullptr;
    ORYNCheckRow* m_reduceWhite = nullptr;
    QWidget* m_safeStatus = nullptr;
    QToolButton* m_transitionType = nullptr;
    BoundSlider* m_transitionDuration = nullptr;
    QLabel* m_durationReadout = nullptr;
    std::array<QToolButton*, 3> m_alignButtons{};
    double m_frameRate = 30;
    QWidget* m_foot = nullptr;
};

} // namespace oryn
