#pragma once

#include "Core/Models/Clip.h"
#include "Core/Store/GradeParams.h"
#include "Core/Store/Inspector/ORYNColorCorrectionMode.h"
#include "Core/Store/Inspector/VideoInspectorCallbacks.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>
#include <QSizeF>

#include <optional>

namespace oryn {

/// The video tab's colour state for one inspected clip, and its commits.
///
/// The model is made for one clip and seeded from it once; controls write here at
/// once, and the grade reaches the document only through the grade commit: 0.18 s
/// after the last change (a slider drag therefore becomes one undo step per pause),
/// with the seven light values scaled by the mix. A commit still pending when the
/// model goes away is sent at once, through the callbacks made for this clip, so it
/// can never land on another clip.
///
/// The document can change under the model (undo, redo, another panel). When the
/// clip's stored grade stops matching what the model last saw or sent, and no
/// commit is pending, the grade values are read again and the mix returns to 100,
/// so the sliders never show a grade the clip does not have and the next commit
/// never brings back an undone one.
///
/// Main thread only.
class VideoInspectorModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGradeCommitDelayMs = 180;
    static constexpr double kMixLower = 0;
    static constexpr double kMixUpper = 200;

    /// Seeds the state from `clip` (or the defaults without one) and `autoGrade`;
    /// seeding reports nothing.
    VideoInspectorModel(std::optional<Clip> clip, std::optional<GradeParams> autoGrade,
                        VideoInspectorCallbacks callbacks, Scheduler& scheduler = Scheduler::shared(),
                        QObject* parent = nullptr);
    /// Sends a pending grade commit at once.
    ~VideoInspectorModel() override;

    const std::optional<Clip>& clip() const { return m_clip; }
    const VideoInspectorCallbacks& callbacks() const { return m_callbacks; }
    double value(VideoGradeControl control) const { return m_values[control]; }
    const VideoGradeValues& values() const { return m_values; }
    /// Sets one grade value; a value that is not finite is ignored. A change
    /// schedules the grade commit. Values outside -100…100 are kept as given.
    void setValue(VideoGradeControl control, double value);

    /// Grade mix in percent, 0…200.
    double gradeMix() const { return m_gradeMix; }
    /// Clamped to 0…200; not-finite values are ignored. A change schedules the commit.
    void setGradeMix(double percent);
    /// Back to 100 and schedules the commit, whatever the mix was.
    void resetGradeMix();

    /// Keeps 15 % of temperature and tint (signs kept) and schedules the commit.
    void autoWhiteBalance();
    /// Temperature and tint to 0 and schedules the commit.
    void resetWhiteBalance();
    /// A look preset: the six light values from the preset and hue 0, committed at
    /// once (one undo step, scaled by the mix like every commit).
    void applyLook(double exposure, double contrast, double brightness, double highlights, double shadows,
                   double saturation);
    /// The colour wheels' puck offsets in points (width right, height down): shadows,
    /// brightness and highlights follow the wheels' heights, hue the midtones width,
    /// each limited to -100…100; then the commit is scheduled.
    void applyWheels(QSizeF shadows, QSizeF midtones, QSizeF highlights);

    ORYNColorCorrectionMode colorCorrectionMode() const { return m_mode; }
    void setColorCorrectionMode(ORYNColorCorrectionMode mode);
    /// Scene name of an adopted automatic grade; empty otherwise.
    const QString& detectedSceneName() const { return m_detectedSceneName; }

    /// What the grade commit sends now: the light values × mix / 100, the white balance as is.
    VideoGradeValues reportedValues() const;
    bool isCommitPending() const { return m_commitTask != 0; }
    /// Runs a pending grade commit now; nothing when none is pending.
    void flushPendingCommit();
    /// The inspected clip as the document holds it now (call on every document change).
    void clipChanged(const std::optional<Clip>& clip);

Q_SIGNALS:
    /// Any state value changed.
    void changed();

private:
    void seedGrade(const std::optional<Clip>& clip, const std::optional<GradeParams>& autoGrade);
    void scheduleColorGradeCommit();
    void commitColorGrade();

    std::optional<Clip> m_clip;
    VideoInspectorCallbacks m_callbacks;
    Scheduler& m_scheduler;
    VideoGradeValues m_values;
    double m_gradeMix = 100;
    ORYNColorCorrectionMode m_mode = ORYNColorCorrectionMode::wheels;
    QString m_detectedSceneName;
    /// The clip's stored grade as last seen or sent.
    VideoGradeValues m_documentValues;
    Scheduler::TaskId m_commitTask = 0;
};

} // namespace oryn
