// Measured signals of one media item: a few sampled frames reduced to grey-level
// signatures and compared neighbour by neighbour, and the waveform's energy profile.

#include "AI/Provider/LocalAIPipeline.h"

#include "Core/Models/LocalVision/LocalVisionRecordCodec.h"
#include "Core/Models/Media/ImportedMediaItem.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Vision/GreySignature.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace oryn {

// Each return fills the sampling fractions, the largest decoded size and the signature side, in
// that order. The fractions ascend because visualSignals compares neighbours in list order.
// Balanced breaks out of the switch, so the last return also serves a value outside the enum.
VisualAnalysisTuning VisualAnalysisTuning::forMode(AppPerformanceMode mode)
{
    switch (mode) {
    case AppPerformanceMode::economy: return {{0.18, 0.48, 0.78}, QSize(96, 54), 14};
    case AppPerformanceMode::highPerformance: return {{0.06, 0.18, 0.34, 0.5, 0.66, 0.82, 0.94}, QSize(160, 90), 24};
    case AppPerformanceMode::balanced: break;
    }
    return {{0.1, 0.3, 0.5, 0.7, 0.9}, QSize(128, 72), 20};
}

} // namespace oryn

namespace oryn::LocalAIPipeline {

using LocalVisionRecordCodec::finiteOrZero;

namespace {

// Compared with a difference on a 0 to 1 scale, so 0.22 means an average change of about 56 grey
// levels out of 255. Reaching the level exactly counts.
constexpr double kShotChangeLevel = 0.22;
constexpr double kLowEnergyLevel = 0.14;
constexpr double kHighEnergyLevel = 0.65;
constexpr double kReferencePixels = 1920.0 * 1080.0;
// Frames within this much after a sampling time are taken as the frame at that time.
constexpr double kSeekToleranceSeconds = 0.1;

// Weighs picture size at 0.65 and frame rate at 0.35. For 1280x720 at 24 frames per second the
// size gives 0.444 and the rate 0.8, so the result is 0.289 + 0.28 = 0.569. The rate counts as at
// least 0.2, so a rate of 0 still adds 0.07.
double technicalTerm(qint64 width, qint64 height, double frameRate)
{
    double resolution = (double(width) * double(height)) / kReferencePixels;
    if (!std::isfinite(resolution) || resolution >= 1.0)
        resolution = std::isnan(resolution) ? 0.0 : 1.0;
    const double rate = std::min(std::max(finiteOrZero(frameRate) / 30.0, 0.2), 1.0);
    return std::min(0.65 * resolution + 0.35 * rate, 1.0);
}

// The mean absolute difference per byte, scaled to 0 to 1: bytes 0, 100 against 51, 100 give 51 /
// 2 / 255 = 0.1. Empty signatures or unequal lengths count as no change.
double signatureDifference(const QByteArray& earlier, const QByteArray& later)
{
    if (earlier.isEmpty() || earlier.size() != later.size())
        return 0.0;
    qint64 sum = 0;
    // The cast to uchar matters where char is signed: grey levels 127 and 128 would read as 127
    // and -128, 255 apart instead of 1.
    for (qsizetype i = 0; i < earlier.size(); ++i)
        sum += std::abs(int(uchar(earlier[i])) - int(uchar(later[i])));
    return (double(sum) / double(earlier.size())) / 255.0;
}

} // namespace

QList<double> framePositions(double durationSeconds, const VisualAnalysisTuning& tuning)
{
    double d = finiteOrZero(durationSeconds);
    if (d <= 0.001)
        d = 0.001;
    // Stays at or above 0.05, the lower limit in the loop, so a clip of duration 0 gets 0.05 for
    // each position. A 10 second clip with balanced tuning gets 1, 3, 5, 7 and 9.
    const double latest = std::max(d - 0.05, 0.05);
    QList<double> times;
    times.reserve(tuning.framePositions.size());
    for (double f : tuning.framePositions)
        times.append(std::min(latest, std::max(d * f, 0.05)));
    return times;
}

QList<QByteArray> frameSignatures(const QString& filePath, double durationSeconds, const VisualAnalysisTuning& tuning)
{
    QList<QByteArray> signatures;
    if (filePath.isEmpty())
        return signatures;
    auto generator = VideoFrameGenerator::open(filePath);
    if (!generator)
        return signatures;
    (*generator)->setMaximumSize(tuning.largestDecodedFrame);
    (*generator)->setAppliesPreferredTransform(true);
    (*generator)->setTolerance(MediaTime::zero(), MediaTime::fromSeconds(kSeekToleranceSeconds));
    for (double t : framePositions(durationSeconds, tuning)) {
        // A frame that cannot be copied is left out, so the list may be shorter than the positions
        // and two neighbours may then span the gap.
        auto image = (*generator)->copyImage(MediaTime::fromSeconds(t));
        if (!image)
            continue;
        QByteArray signature = GreySignature::fromImage(*image, tuning.signatureSide);
        if (!signature.isEmpty())
            signatures.append(std::move(signature));
    }
    return signatures;
}

// Expects the signatures in time order. Differences of 0.1, 0.3 and 0.2 between four of them give
// a shot change score of 0.3, one candidate and an activity of 0.2.
LocalVisualSignals visualSignals(const QList<QByteArray>& signatures, qint64 width, qint64 height, double frameRate)
{
    LocalVisualSignals result;
    const double technical = technicalTerm(width, height, frameRate);
    const qsizetype n = signatures.size();
    // With no pair to compare, the change and activity scores keep their defaults and confidence
    // is the technical term alone.
    if (n < 2) {
        result.confidenceScore = technical;
        return result;
    }
    double largest = 0;
    double sum = 0;
    for (qsizetype i = 1; i < n; ++i) {
        const double difference = signatureDifference(signatures[i - 1], signatures[i]);
        largest = std::max(largest, difference);
        sum += difference;
        if (difference >= kShotChangeLevel)
            ++result.shotChangeCandidates;
    }
    result.shotChangeScore = largest;
    result.activityScore = sum / double(n - 1);
    // Five signatures give full coverage; the three positions of economy tuning reach 0.6 at most.
    const double coverage = std::min(double(n) / 5.0, 1.0);
    result.confidenceScore = std::min(std::max(0.3 * coverage + 0.7 * technical, 0.0), 1.0);
    return result;
}

// Samples 0.05, 0.1, 0.2, 0.8, 0.7 and 0.15 give an average of 0.333, low and high ratios of 2 / 6
// each, and a range of 0.75. A value exactly on either level belongs to neither count.
LocalAudioEnergyProfile audioEnergyProfile(const QList<float>& samples)
{
    LocalAudioEnergyProfile profile;
    if (samples.isEmpty())
        return profile;
    double sum = 0;
    double smallest = 1.0;
    double largest = 0.0;
    qint64 low = 0;
    qint64 high = 0;
    for (float sample : samples) {
        // std::clamp returns a NaN unchanged, which would spoil the sum, so finiteOrZero comes
        // first.
        const double value = std::clamp(finiteOrZero(double(sample)), 0.0, 1.0);
        sum += value;
        smallest = std::min(smallest, value);
        largest = std::max(largest, value);
        if (value < kLowEnergyLevel)
            ++low;
        if (value > kHighEnergyLevel)
            ++high;
    }
    const double count = double(samples.size());
    profile.averageAmplitude = sum / count;
    profile.lowEnergyRatio = double(low) / count;
    profile.highEnergyRatio = double(high) / count;
    profile.dynamicRange = std::max(largest - smallest, 0.0);
    return profile;
}

LocalAnalysisMediaItem analyseMediaItem(const ImportedMediaItem& item, const VisualAnalysisTuning& tuning)
{
    LocalAnalysisMediaItem result;
    result.id = item.id();
    result.fileURL = item.fileURL().toString(QUrl::FullyEncoded);
    result.fileName = item.fileName();
    result.durationSeconds = finiteOrZero(item.durationSeconds());
    result.width = item.width();
    result.height = item.height();
    result.frameRate = finiteOrZero(item.frameRate());
    result.hasAudio = item.hasAudio();
    result.waveformSampleCount = item.waveformSamples().size();
    result.audioEnergyProfile = audioEnergyProfile(item.waveformSamples());
    result.waveformAverageAmplitude = result.audioEnergyProfile.averageAmplitude;
    result.lowEnergyRatio = result.audioEnergyProfile.lowEnergyRatio;
    // Only plain local files are opened.
    const QString path = item.fileURL().isLocalFile() ? item.fileURL().toLocalFile() : QString();
    // An item that is no local file has an empty path here, so no signatures, and its confidence
    // rests on size and frame rate. The scores are then copied to the item's own fields, which
    // have to stay equal to the nested ones.
    result.visualSignals = visualSignals(frameSignatures(path, result.durationSeconds, tuning), result.width,
                                         result.height, result.frameRate);
    result.shotChangeScore = result.visualSignals.shotChangeScore;
    result.activityScore = result.visualSignals.activityScore;
    result.confidenceScore = result.visualSignals.confidenceScore;
    return result;
}

namespace {

// Items are claimed one at a time by the caller and by helpers on the media pool, so
// the caller never waits for an item nobody has started.
struct ParallelAnalysis {
    QList<ImportedMediaItem> items;
    VisualAnalysisTuning tuning;
    // Borrowed from the caller; null means the run cannot be cancelled. A helper that starts after
    // the run has ended draws an index past the end and returns without reading it.
    const std::atomic<bool>* cancel = nullptr;
    QList<LocalAnalysisMediaItem> results;
    std::atomic<qsizetype> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    qsizetype done = 0;

    bool cancelled() const { return cancel && cancel->load(); }

    void work()
    {
        for (;;) {
            const qsizetype index = next.fetch_add(1);
            if (index >= items.size())
                return;
            LocalAnalysisMediaItem item;
            // After cancellation the remaining items are still claimed and stored empty. Skipping
            // them altogether would keep `done` short of the item count and leave the caller
            // waiting.
            if (!cancelled())
                item = analyseMediaItem(items[index], tuning);
            // Taken after the analysis, so the slow part runs in parallel and the lock covers the
            // stored result and the count.
            std::lock_guard lock(mutex);
            results[index] = std::move(item);
            ++done;
            finished.notify_all();
        }
    }
};

} // namespace

std::optional<QList<LocalAnalysisMediaItem>> analyseMediaItems(const QList<ImportedMediaItem>& items,
                                                               const VisualAnalysisTuning& tuning,
                                                               const LocalAIPipelineRunControl& control)
{
    // Shared with the helpers, because one may leave the pool's queue after this function has
    // returned.
    auto state = std::make_shared<ParallelAnalysis>();
    state->items = items;
    state->tuning = tuning;
    state->cancel = control.cancel;
    state->results.resize(items.size());
    // The caller is one of the workers, hence the minus one: 4 threads and 10 items give 3
    // helpers. An empty list gives -1, and the loop starts none.
    const int helpers = std::min<qsizetype>(std::max(WorkPools::mediaThreads(), 1), items.size()) - 1;
    for (int i = 0; i < helpers; ++i)
        DirectWork::run(DirectWork::media(), [state] { state->work(); });
    state->work();
    std::unique_lock lock(state->mutex);
    while (state->done < items.size()) {
        if (control.progress) {
            const double fraction = items.isEmpty() ? 1.0 : double(state->done) / double(items.size());
            // Released during the callback, since helpers need the mutex to store their results.
            lock.unlock();
            control.progress(fraction);
            lock.lock();
        }
        // Checked again because the last item may have finished while the lock was released; its
        // notification is gone, and a wait would not end.
        if (state->done < items.size())
            state->finished.wait(lock);
    }
    if (state->cancelled())
        return std::nullopt;
    return state->results;
}

} // namespace oryn::LocalAIPipeline
