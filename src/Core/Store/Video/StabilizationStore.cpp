#include "Core/Store/Video/StabilizationStore.h"

#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Engine/Picture/StabilizationNode.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

StabilizationStore::StabilizationStore(JobRegistry& jobs, StabilizationPasses& passes, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<std::expected<QList<float>, QString>>>(jobs))
    , m_passes(passes)
{
    m_slot->setProgressHandler([this](float fraction) {
        if (!m_progress)
            return;
        m_progress = std::clamp(double(fraction), 0.0, 1.0);
        Q_EMIT changed();
    });
}

StabilizationStore::~StabilizationStore() = default;

void StabilizationStore::analyze(const std::optional<ClipAnalysisSource>& source, const StabilizationSettings& settings)
{
    if (!source)
        return;
    m_progress = 0.0;
    m_complete = false;
    m_failure.reset();
    Q_EMIT changed();
    StabilizationPassSource pass;
    pass.filePath = source->filePath;
    pass.startSeconds = source->startSeconds;
    pass.durationSeconds = source->durationSeconds;
    pass.tuning = StabilizationNode::tuningOf(settings);
    m_slot->start(
        [passes = &m_passes, pass](JobContext& job) -> std::expected<QList<float>, QString> {
            auto measured = passes->measureHere(
                pass, [&job] { return job.isCancelled(); }, [&job](double p) { job.setProgress(float(p)); });
            if (!measured)
                return std::unexpected(measured.error());
            return motionCurve(**measured, pass.tuning.tripod);
        },
        [this](std::expected<QList<float>, QString> curve) {
            m_progress.reset();
            m_complete = true;
            if (curve) {
                m_samples = *curve;
            } else {
                m_samples.clear();
                m_failure = curve.error();
            }
            Q_EMIT changed();
        });
}

QList<float> StabilizationStore::motionCurve(const CameraMotionTrack& track, bool absolute)
{
    const qsizetype n = track.motions.size();
    if (n == 0)
        return {};
    QList<double> raw(kSampleCount, 0.0);
    qsizetype previous = 0;
    for (int i = 1; i < kSampleCount; ++i) {
        const qsizetype at = qsizetype(std::llround(double(i) * double(n - 1) / double(kSampleCount - 1)));
        double dx = 0, dy = 0;
        if (absolute) {
            dx = track.motions[at].x - track.motions[previous].x;
            dy = track.motions[at].y - track.motions[previous].y;
        } else {
            for (qsizetype k = previous + 1; k <= at; ++k) {
                dx += track.motions[k].x;
                dy += track.motions[k].y;
            }
        }
        raw[i] = std::hypot(dx, dy);
        previous = at;
    }
    // Scaled so the largest step reads 1, but never by more than a step of half a
    // percent of the picture's width would be: a camera standing still measures a
    // few hundredths of a pixel of jitter (more when the light changes), which
    // must not read as full-scale shake.
    const double floor = track.size.width() > 0 ? kStillStepShare * track.size.width() : 0.0;
    const double largest = std::max(*std::max_element(raw.cbegin(), raw.cend()), floor);
    const double scale = largest > 0 && std::isfinite(largest) ? 1.0 / largest : 1.0;
    QList<float> out;
    out.reserve(kSampleCount);
    for (double v : raw)
        out.append(float(std::min(1.0, std::isfinite(v) ? v * scale : 0.0)));
    return out;
}

} // namespace oryn
