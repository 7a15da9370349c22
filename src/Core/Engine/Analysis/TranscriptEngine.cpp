/*
 * Turns the speech in timeline clips into words placed at timeline frames. `transcribe` picks the
 * usable clips and starts one job, whose thread and a few helpers claim clips from a shared `Run`
 * under its mutex. Each clip is decoded and recognised outside the lock, then `wordsForClip` maps
 * what was heard onto the timeline. The job waits for the claimed clips, joins and sorts the
 * words, and its completion handler stores them and emits `changed`.
 */
#include "Core/Engine/Analysis/TranscriptEngine.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Speech/SpeechRecognizer.h"

#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace oryn {

namespace {

/// Seconds of sound decoded before and after a clip's window.
constexpr double kMargin = 0.5;
constexpr int kMaxWorkers = 4;

struct Item {
    Clip clip;
    QString path;
};

/// The clips of one run and what the workers found; workers take clips one at a
/// time until none is left.
struct Run {
    // The list is filled before the job starts and only read afterwards, so workers index it
    // without the lock. The counters and `perClip` are shared while workers run and need `mutex`.
    QList<Item> items;
    double fps = 1;
    QString modelFolder;
    std::shared_ptr<std::atomic<bool>> cancel;
    JobContext* job = nullptr; // used only by a worker holding a claimed clip

    std::mutex mutex;
    std::condition_variable finishedOne;
    qsizetype next = 0;
    qsizetype claimed = 0;
    qsizetype finished = 0;
    QList<QList<TranscriptWord>> perClip;
};

// Returns no words when the file does not open, the window is empty or the recogniser does not
// begin, so one bad clip does not stop the run.
QList<TranscriptWord> recognizeClip(SpeechRecognizer& recognizer, const Item& item, double fps,
                                    const std::atomic<bool>* cancel)
{
    // At 25 fps, source frames 50 to 100 are decoded from 1.5 s to 4.5 s. A clip near the start of
    // its file is held at 0, so `from`, not the clip's in point, must go to `wordsForClip` as the
    // time base.
    const double from = std::max(double(item.clip.sourceInFrame) / fps - kMargin, 0.0);
    const double to = double(item.clip.sourceOutFrame) / fps + kMargin;
    auto reader = AudioPcmReader::open(item.path);
    if (!reader || to <= from || !recognizer.begin())
        return {};
    // Decoded sound goes straight to the recogniser; nothing holds the whole window.
    (void)(*reader)->readMonoS16Range(SpeechRecognizer::kSampleRate, from, to - from, [&](std::span<const qint16> s) {
        recognizer.feed(s);
        return !(cancel && cancel->load(std::memory_order_relaxed));
    });
    return TranscriptEngine::wordsForClip(recognizer.finish(), from, item.clip, fps);
}

void work(const std::shared_ptr<Run>& run)
{
    std::unique_ptr<SpeechRecognizer> recognizer;
    while (true) {
        qsizetype index = 0;
        {
            std::lock_guard lock(run->mutex);
            if (run->next >= run->items.size() || run->cancel->load(std::memory_order_relaxed))
                return;
            // Taking the clip and counting it happen under one lock, so the waiting job cannot
            // miss a clip that is already being recognised.
            index = run->next++;
            ++run->claimed;
        }
        // Made on the first clip, so a worker that finds nothing to do loads no models.
        if (!recognizer)
            recognizer = SpeechRecognizer::create(QStringLiteral("en-us"), run->modelFolder);
        QList<TranscriptWord> words;
        if (recognizer)
            words = recognizeClip(*recognizer, run->items[index], run->fps, run->cancel.get());
        // This is reached even without a recogniser or any words. A claimed clip that was not
        // counted as finished would leave the job waiting forever.
        std::lock_guard lock(run->mutex);
        run->perClip[index] = std::move(words);
        ++run->finished;
        // Stays under the lock: the job cannot see the new count and return until it is released,
        // so `job` is still alive here.
        run->job->setProgress(float(double(run->finished) / double(run->items.size())));
        run->finishedOne.notify_all();
    }
}

} // namespace

TranscriptEngine::TranscriptEngine(QObject* parent)
    : TranscriptEngine(SpeechRecognizer::defaultModelFolder(), parent)
{
}

TranscriptEngine::TranscriptEngine(QString modelFolder, QObject* parent)
    : QObject(parent)
    , m_modelFolder(std::move(modelFolder))
    , m_job(std::make_unique<JobSlot<QList<TranscriptWord>>>())
{
    m_job->setProgressHandler([this](float fraction) {
        // Drops fractions that arrive after `cancel` has lowered the flag, and repeats that would
        // emit `changed` for nothing.
        if (!m_isTranscribing || m_progress == double(fraction))
            return;
        m_progress = fraction;
        Q_EMIT changed();
    });
}

TranscriptEngine::~TranscriptEngine() = default;

QList<TranscriptWord> TranscriptEngine::wordsForClip(const QList<RecognizedWord>& heard, double decodedFromSeconds,
                                                     const Clip& clip, double frameRate)
{
    const double fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    const double windowStart = double(clip.sourceInFrame) / fps;
    const double windowEnd = double(clip.sourceOutFrame) / fps;
    const qint64 clipEnd = clip.timelineStartFrame + clip.durationFrames;
    QList<TranscriptWord> words;
    for (const RecognizedWord& h : heard) {
        const double t = decodedFromSeconds + h.startSeconds;
        // The window is half open: words heard only in the margins are dropped, and one starting
        // exactly at the out point is not taken.
        if (!(t >= windowStart && t < windowEnd))
            continue;
        TranscriptWord word;
        word.id = newUuidString();
        word.word = h.text;
        // With source in 50, timeline start 200 and 25 fps, a word at 2.5 s in the file lies 0.5 s
        // into the clip; 12.5 frames are cut to 12, giving frame 212. A length of 0.3 s becomes 7
        // frames, so it ends at 219 unless the clip ends sooner.
        word.startFrame = clip.timelineStartFrame + qint64((t - windowStart) * fps);
        const qint64 length = std::max<qint64>(qint64(h.durationSeconds * fps), 1);
        word.endFrame = std::min(word.startFrame + length, clipEnd);
        word.confidence = h.confidence;
        word.needsReview = false;
        words.append(word);
    }
    return words;
}

void TranscriptEngine::transcribe(const QList<Clip>& clips, const QList<MediaAsset>& assets, double frameRate)
{
    if (m_isTranscribing)
        return;
    if (!SpeechRecognizer::isAvailable(QStringLiteral("en-us"), m_modelFolder)) {
        m_errorMessage = QStringLiteral("Speech recognition not available on this device.");
        Q_EMIT changed();
        return;
    }
    QHash<QString, MediaAsset> byID;
    for (const MediaAsset& asset : assets)
        byID.insert(asset.id, asset); // a repeated id keeps the last
    auto run = std::make_shared<Run>();
    run->fps = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    run->modelFolder = m_modelFolder;
    for (const Clip& clip : clips) {
        if (!clip.assetId)
            continue;
        const auto asset = byID.constFind(*clip.assetId);
        // Clips with an unknown asset, a still image or a missing file are passed over silently;
        // an error is set only when no clip remains.
        if (asset == byID.constEnd() || asset->type == NLEMediaAssetType::image || !QFileInfo::exists(asset->filePath))
            continue;
        run->items.append({clip, asset->filePath});
    }
    m_isTranscribing = true;
    m_progress = 0;
    m_errorMessage.reset();
    // The flag is lowered again before anything is emitted, so listeners see just the error and
    // not a run that starts and stops.
    if (run->items.isEmpty()) {
        m_isTranscribing = false;
        m_errorMessage = QStringLiteral("No file-backed audio/video clips to transcribe.");
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    // Gives every clip its slot before any worker starts, since workers store results by index.
    run->perClip.resize(run->items.size());
    m_job->start(
        [run](JobContext& job) {
            // Both pointers must be set before a helper starts, because `work` uses them without a
            // null check.
            run->cancel = job.cancelFlag();
            run->job = &job;
            // With 8 threads and 3 clips there are 3 workers: two helpers and the job's own
            // thread.
            const int workers = int(std::min<qsizetype>(
                {qsizetype(std::max(QThread::idealThreadCount(), 1)), kMaxWorkers, run->items.size()}));
            for (int w = 1; w < workers; ++w)
                DirectWork::run(DirectWork::longWork(), [run] { work(run); });
            work(run);
            // Wait for the clips other workers are still recognising; a helper that
            // has not started yet finds nothing left and never touches the job.
            std::unique_lock lock(run->mutex);
            run->finishedOne.wait(lock, [&] { return run->finished == run->claimed; });
            // Closes the run while the lock is held. After a cancel, clips may be left unclaimed,
            // and a helper starting late must not take one once `job` is gone.
            run->next = run->items.size();
            QList<TranscriptWord> all;
            for (const QList<TranscriptWord>& words : run->perClip)
                all.append(words);
            // Stable, so words starting on the same frame keep the order of their clips.
            std::stable_sort(all.begin(), all.end(), [](const TranscriptWord& a, const TranscriptWord& b) {
                return a.startFrame < b.startFrame;
            });
            return all;
        },
        [this](const QList<TranscriptWord>& words) {
            m_words = words;
            m_isTranscribing = false;
            m_progress = 1.0;
            Q_EMIT changed();
        });
}

void TranscriptEngine::cancel()
{
    if (!m_isTranscribing)
        return;
    // Lowering the flag at once lets a new `transcribe` begin; the words of the last completed run
    // stay in place.
    m_job->cancel();
    m_isTranscribing = false;
    Q_EMIT changed();
}

} // namespace oryn
