/*
 * Runs a loudness pass as a job and keeps its state for readers. measure() resets progress and
 * error, the job reports fractions, and the finishing callback stores results or a message; each
 * stage emits measurementChanged.
 */
#include "Core/Store/Audio/AudioMixMeasurement.h"

namespace oryn {

AudioMixMeasurement::AudioMixMeasurement(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_measureJobs(jobs ? *jobs : JobRegistry::shared())
{
    m_measureJobs.setProgressHandler([this](float fraction) {
        m_measureProgress = fraction;
        Q_EMIT measurementChanged();
    });
}

AudioMixMeasurement::~AudioMixMeasurement() = default;

void AudioMixMeasurement::measure(const AudioMixdownRequest& request)
{
    m_measuring = true;
    m_measureProgress = 0;
    m_measureError.clear();
    Q_EMIT measurementChanged();
    // The request is captured by copy because the job can outlive this call.
    m_measureJobs.start(
        [request](JobContext& job) -> Measured {
            const auto cancel = job.cancelFlag();
            return AudioMixdown::measureBuses(
                request, [&job](double fraction) { job.setProgress(float(fraction)); }, *cancel);
        },
        [this](const Measured& measured) {
            m_measuring = false;
            m_measureProgress = 1;
            // A failed or cancelled pass leaves the earlier results in place, and cancelling sets
            // no error text.
            if (measured)
                m_measurements = *measured;
            else if (!measured.error().cancelled)
                m_measureError = measured.error().message;
            Q_EMIT measurementChanged();
        });
}

void AudioMixMeasurement::cancelMeasure()
{
    // Signals only if a pass was running.
    m_measureJobs.cancel();
    if (!m_measuring)
        return;
    m_measuring = false;
    Q_EMIT measurementChanged();
}

} // namespace oryn
