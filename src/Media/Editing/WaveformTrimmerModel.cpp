#include "Media/Editing/WaveformTrimmerModel.h"

#include "Core/Models/Timecode.h"
#include "Media/Editing/WaveformAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

struct WaveformTrimmerModel::Loaded {
    std::optional<WaveformAnalysis> analysis;
};

namespace {

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

WaveformTrimmerModel::WaveformTrimmerModel(std::optional<MediaAsset> asset, double initialIn, double initialOut,
                                           double frameRate, double silenceThresholdDB, JobRegistry& jobs,
                                           QObject* parent)
    : QObject(parent)
    , m_asset(std::move(asset))
    , m_initialIn(initialIn)
    , m_initialOut(initialOut)
    , m_frameRate(frameRate)
    , m_threshold(silenceThresholdDB)
    , m_job(std::make_unique<JobSlot<std::shared_ptr<const Loaded>>>(jobs))
{
    m_job->setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

WaveformTrimmerModel::~WaveformTrimmerModel() = default;

void WaveformTrimmerModel::load()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_asset) {
        m_isLoading = false;
        Q_EMIT changed();
        return;
    }
    const QString path = m_asset->filePath;
    const double threshold = m_threshold;
    m_job->start(
        [path, threshold](JobContext& job) {
            auto loaded = std::make_shared<Loaded>();
            auto analysis = WaveformAnalysis::analyse(path, kBucketCount, threshold, job.cancelFlag().get(),
                                                      [&job](float f) { job.setProgress(f); });
            if (analysis)
                loaded->analysis = std::move(*analysis);
            return std::shared_ptr<const Loaded>(std::move(loaded));
        },
        [this](std::shared_ptr<const Loaded> loaded) { finish(*loaded); });
}

void WaveformTrimmerModel::finish(const Loaded& loaded)
{
    WaveformTrimmerData data;
    double duration = 0;
    if (loaded.analysis && loaded.analysis->frameCount > 0) {
        duration = loaded.analysis->durationSeconds();
        data.samples = loaded.analysis->samples;
        m_silences = loaded.analysis->silences;
    } else {
        m_offline = true;
        const double rate = m_asset->frameRate >= 1 && std::isfinite(m_asset->frameRate)
            ? m_asset->frameRate
            : std::max(finiteOr(m_frameRate, 1.0), 1.0);
        duration = double(m_asset->durationFrames) / rate;
    }
    // Stored values from outside may be anything; keep what is drawn inside the file.
    data.durationSeconds = std::max(finiteOr(duration, 0.0), 0.1);
    data.inPoint = std::clamp(finiteOr(m_initialIn, 0.0), 0.0, data.durationSeconds);
    data.outPoint = std::clamp(finiteOr(m_initialOut, data.durationSeconds), 0.0, data.durationSeconds);
    m_waveData = std::move(data);
    m_isLoading = false;
    Q_EMIT changed();
}

QList<float> WaveformTrimmerModel::displaySamples() const
{
    if (!m_waveData)
        return {};
    QList<float> values = m_waveData->samples;
    const qsizetype n = values.size();
    if (n == 0 || m_silences.isEmpty())
        return values;
    // Value i stands for [i, i + 1) ÷ n of the file; dim it when its middle is silent.
    const double duration = m_waveData->durationSeconds;
    for (qsizetype i = 0; i < n; ++i) {
        const double middle = (double(i) + 0.5) / double(n) * duration;
        for (const SilenceStretch& s : m_silences) {
            if (middle >= s.startSeconds && middle < s.endSeconds) {
                values[i] *= kSilenceDim;
                break;
            }
        }
    }
    return values;
}

double WaveformTrimmerModel::timeAt(double x, double width) const
{
    if (!(width > 0) || !std::isfinite(x))
        return 0;
    return m_waveData->durationSeconds * (x / width);
}

void WaveformTrimmerModel::dragIn(double x, double width)
{
    if (!m_waveData || !(width > 0))
        return;
    m_waveData->inPoint = std::max(0.0, std::min(timeAt(x, width), m_waveData->outPoint - kMinimumGap));
    Q_EMIT changed();
}

void WaveformTrimmerModel::dragOut(double x, double width)
{
    if (!m_waveData || !(width > 0))
        return;
    m_waveData->outPoint =
        std::max(m_waveData->inPoint + kMinimumGap, std::min(timeAt(x, width), m_waveData->durationSeconds));
    Q_EMIT changed();
}

void WaveformTrimmerModel::tap(double x, double width)
{
    if (!m_waveData || !(width > 0))
        return;
    m_playhead = timeAt(x, width);
    Q_EMIT changed();
}

void WaveformTrimmerModel::reset()
{
    if (!m_waveData)
        return;
    m_waveData->inPoint = 0;
    m_waveData->outPoint = m_waveData->durationSeconds;
    Q_EMIT changed();
}

void WaveformTrimmerModel::apply()
{
    if (m_waveData && m_onCommit)
        m_onCommit(m_waveData->inPoint, m_waveData->outPoint);
}

QString WaveformTrimmerModel::formatSeconds(double s)
{
    if (!std::isfinite(s))
        return QStringLiteral("—");
    const qint64 hundredths = static_cast<qint64>(std::trunc(std::clamp(s, -1e12, 1e12) * 100));
    const QString clock =
        Timecode::clockText(Timecode::unitFields(hundredths < 0 ? -hundredths : hundredths, 100), u"m:ss.ff");
    return hundredths < 0 ? QStringLiteral("-") + clock : clock;
}

} // namespace oryn
