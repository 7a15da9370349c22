/*
 * Turns chosen video files into a channel style analysis, with one progress value across both
 * stages. start() creates the run and has each file measured and cut in its own job, which fills
 * the first half; analyze() then hands the records to the library and follows its progress through
 * the second half. The run is a child of the library and deletes itself after finished().
 */
#include "Creator/ChannelSampleRun.h"

#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Analysis/SceneDetectionEngine.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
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
    // A file without pictures or a known length goes back as measured, with no scene detection.
    if (!sample.hasPictures || !sample.seconds || (cancelled && cancelled()))
        return sample;
    const double rate = sample.frameRate.value_or(AddChannelDraft::kSampleRate);
    MediaAsset asset;
    asset.id = path;
    asset.filePath = path;
    asset.frameRate = rate;
    // Whole frames, capped in length and at least one: 2 s at 30 fps gives 60, while 0.01 s gives
    // 0.3, floored to 0 and raised to 1.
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
    const SceneDetectionResult cuts = SceneDetectionEngine::run(asset, &context);
    // Results count only if frames were analysed and the run was not cancelled; a partial cut list
    // would otherwise pass for the whole file.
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
    if (files.isEmpty()) {
        // Queued so that the caller gets the run back and can connect to its signals before
        // finished() is emitted.
        QMetaObject::invokeMethod(
            run, [run] { run->analyze({}); }, Qt::QueuedConnection);
        return run;
    }
    // The files are cut side by side, one job each; the analysis starts once the
    // last has come back, with the files in the order chosen.
    auto sampled = std::make_shared<QList<ChannelSampleFile>>(files.size());
    // A plain counter, which relies on the result callbacks running one at a time.
    auto waiting = std::make_shared<qsizetype>(files.size());
    run->m_cutting->setProgressHandler([run](float fraction) { run->setProgress(0.5 * double(fraction)); });
    for (qsizetype i = 0; i < files.size(); ++i)
        run->m_cutting->add(
            [path = files.at(i)](JobContext& job) {
                return QList<ChannelSampleFile>{sampleFile(
                    path, [&job] { return job.isCancelled(); },
                    [&job](double share) { job.setProgress(float(share)); })};
            },
            [run, sampled, waiting, i](const QList<ChannelSampleFile>& one) {
                // Results go to the slot of their index, whatever order the jobs end in. An empty
                // result leaves a default sample there but still counts down, or the analysis
                // would not start.
                if (!one.isEmpty())
                    (*sampled)[i] = one.first();
                if (--*waiting == 0)
                    run->analyze(*sampled);
            });
    return run;
}

void ChannelSampleRun::analyze(const QList<ChannelSampleFile>& files)
{
    setProgress(0.5);
    const auto [clips, assets] = AddChannelDraft::sampleRecords(files);
    if (!m_library.analyzeClips(clips, assets, m_channelId, AddChannelDraft::kSampleRate)
        || !m_library.isAnalyzing(m_channelId)) {
        // Nothing is left to wait for when the library refuses the clips or is already done, so
        // finished() means the run has ended, not that it succeeded.
        finish();
        return;
    }
    connect(&m_library, &LocalCreatorStyleLibrary::analysisProgressChanged, this, [this] {
        // The object lives on until deleteLater() takes effect, so library signals can still
        // arrive after the end.
        if (m_finished)
            return;
        const auto& progress = m_library.analysisProgress();
        const auto entry = progress.constFind(m_channelId);
        // Maps the library's share onto the upper half: 0.4 becomes 0.5 + 0.2 = 0.7.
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
    // Makes a second call harmless, so the finished signal goes out once.
    if (std::exchange(m_finished, true))
        return;
    setProgress(1.0);
    Q_EMIT finished();
    // Deferred because finish() can be running inside a callback of this same object.
    deleteLater();
}

} // namespace oryn
