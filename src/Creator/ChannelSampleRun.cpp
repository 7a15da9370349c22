#include "Creator/ChannelSampleRun.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Models/Clip.h"
#include "Core/Models/MediaAsset.h"
#include "Platform/Foundation/JobSlot.h"

#include <cmath>

namespace oryn {

ChannelSampleRun::ChannelSampleRun(LocalCreatorStyleLibrary& library, QString channelId)
    : QObject(&library)
    , m_library(library)
    , m_channelId(std::move(channelId))
    , m_cutting(std::make_unique<JobSlot<QList<ChannelSampleFile>>>())
{
}

ChannelSampleRun::~ChannelSampleRun() = default;

ChannelSampleFile ChannelSampleRun::sampleFile(const QString& path, const std::function<bool()>& cancelled,
                                               const std::function<void(double)>& progress)
{
    ChannelSampleFile sample = ChannelSampleFile::measure(path);
    if (!sample.hasPictures || !sample.seconds || (cancelled && cancelled()))
        return sample;
    const double rate = sample.frameRate.value_or(AddChannelDraft::kSampleRate);
    MediaAsset asset;
    asset.id = path;
    asset.filePath = path;
    asset.frameRate = rate;
    asset.durationFrames =
        std::max<qint64>(1, qint64(std::floor(std::min(*sample.seconds, kLongestSampleSeconds) * rate)));
    // The detector stops at its next sample once the run is cancelled; its progress
    // is this file's share.
    JobContext context;
    context.setProgressListener([&] {
        if (cancelled && cancelled())
            context.cancel();
        if (progress)
            progress(context.progress());
    });
    const SceneDetectionResult cuts = SceneDetectionEngine::run(asset, kCutThreshold, kCutSampleInterval, &context);
    if (cuts.framesAnalyzed > 0 && !(cancelled && cancelled())) {
        sample.sampledFrames = asset.durationFrames;
        sample.cutFrames = cuts.cutFrames;
    }
    return sample;
}

ChannelSampleRun* ChannelSampleRun::start(LocalCreatorStyleLibrary& library, const QStringList& files,
                                          const QString& channelId)
{
    auto* run = new ChannelSampleRun(library, channelId);
    run->m_cutting->setProgressHandler([run](float fraction) { run->setProgress(0.5 * double(fraction)); });
    run->m_cutting->start(
        [files](JobContext& job) {
            QList<ChannelSampleFile> sampled;
            sampled.reserve(files.size());
            const double count = std::max<qsizetype>(files.size(), 1);
            for (qsizetype i = 0; i < files.size(); ++i) {
                sampled.append(sampleFile(
                    files.at(i), [&job] { return job.isCancelled(); },
                    [&job, i, count](double share) { job.setProgress(float((double(i) + share) / count)); }));
                job.setProgress(float(double(i + 1) / count));
            }
            return sampled;
        },
        [run](const QList<ChannelSampleFile>& sampled) { run->analyze(sampled); });
    return run;
}

void ChannelSampleRun::analyze(const QList<ChannelSampleFile>& files)
{
    setProgress(0.5);
    const auto [clips, assets] = AddChannelDraft::sampleRecords(files);
    if (!m_library.analyzeClips(clips, assets, m_channelId, AddChannelDraft::kSampleRate)
        || !m_library.isAnalyzing(m_channelId)) {
        finish();
        return;
    }
    connect(&m_library, &LocalCreatorStyleLibrary::analysisProgressChanged, this, [this] {
        if (m_finished)
            return;
        const auto& progress = m_library.analysisProgress();
        const auto entry = progress.constFind(m_channelId);
        if (entry != progress.constEnd())
            setProgress(0.5 + 0.5 * *entry);
        if (!m_library.isAnalyzing(m_channelId) && entry == progress.constEnd())
            finish();
    });
}

void ChannelSampleRun::setProgress(double progress)
{
    if (!std::isfinite(progress) || progress == m_progress)
        return;
    m_progress = std::clamp(progress, 0.0, 1.0);
    Q_EMIT progressChanged();
}

void ChannelSampleRun::finish()
{
    if (std::exchange(m_finished, true))
        return;
    setProgress(1.0);
    Q_EMIT finished();
    deleteLater();
}

} // namespace oryn
