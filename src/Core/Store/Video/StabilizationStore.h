#pragma once

#include "Core/Models/Video/StabilizationSettings.h"
#include "Core/Store/Video/ClipAnalysisSource.h"

#include <QList>
#include <QObject>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
class StabilizationPasses;
struct CameraMotionTrack;
template <class T>
class JobSlot;

/// The stabilisation panel's motion analysis: the clip's stabilisation pass (the
/// same one the viewer and the export draw from, so analysing warms their cache)
/// and the motion curve drawn from it: 80 values, the camera's movement between
/// successive sample positions spread evenly over the clip, in pixels, scaled so
/// the largest is 1 (the first is always 0).
///
/// The pass runs as a job on a worker; progress and the result arrive on the GUI
/// thread, in that order. A clip whose pictures cannot be read ends with no curve
/// and `failureMessage()`. Closing the panel (destroying the store) cancels it.
class StabilizationStore : public QObject {
    Q_OBJECT
public:
    static constexpr int kSampleCount = 80;

    explicit StabilizationStore(JobRegistry& jobs, StabilizationPasses& passes, QObject* parent = nullptr);
    ~StabilizationStore() override;

    const std::optional<double>& analysisProgress() const { return m_progress; }
    const QList<float>& motionSamples() const { return m_samples; }
    bool analysisComplete() const { return m_complete; }
    const std::optional<QString>& failureMessage() const { return m_failure; }

    /// Measures `source` as `settings` ask (a locked camera measures against the
    /// first frame); nothing happens without a source.
    void analyze(const std::optional<ClipAnalysisSource>& source, const StabilizationSettings& settings);

    /// The 80-value curve of a measured track (`absolute`: motions against the
    /// first frame, as a locked camera measures them): the camera's step between
    /// sample positions, 1 for the largest, or for a step of `kStillStepShare` of the
    /// picture's width when none is larger (a still camera stays near 0).
    static QList<float> motionCurve(const CameraMotionTrack& track, bool absolute);
    static constexpr double kStillStepShare = 0.005;

Q_SIGNALS:
    void changed();

private:
    std::unique_ptr<JobSlot<std::expected<QList<float>, QString>>> m_slot;
    StabilizationPasses& m_passes;
    std::optional<double> m_progress;
    QList<float> m_samples;
    bool m_complete = false;
    std::optional<QString> m_failure;
};

} // namespace oryn
