/*
 * Finds how far each enabled clip's recording is shifted against the first enabled one by
 * comparing their sound in background jobs. `sync` queues one measurement per clip, the results
 * gather in `m_arrived`, and `flushMeasurements` writes them in list order. `multicamOffsets` then
 * turns the finished list into offsets per asset, or an error text. Jobs work on copied ids and
 * paths, and the candidates are written back in the result callbacks.
 */
#include "Core/Store/MulticamSync/MulticamSyncStore.h"

#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/MulticamSync/McSyncMeasurement.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcMulticamSync, "oryn.multicamsync")

namespace oryn {

namespace {

constexpr double kEnvelopeSeconds = 10.0;

// Uses its arguments alone and no store state, since it runs inside a job. Without a match the
// offset stays empty, and `failure` holds the reason for the log.
McSyncMeasurement measure(qsizetype index, const QString& id, const QString& referencePath, const QString& path,
                          const std::atomic<bool>* cancel)
{
    McSyncMeasurement out{.index = index, .candidateID = id};
    using namespace AudioSyncOffset;
    const auto reference = readMono(referencePath, kAnalysisRate, kMaxAnalysisSeconds, cancel);
    // With an unreadable reference the second file is not read at all; its result just repeats the
    // failed one.
    const auto other = reference ? readMono(path, kAnalysisRate, kMaxAnalysisSeconds, cancel) : reference;
    if (!reference || !other) {
        out.failure = !reference ? QStringLiteral("The reference has no readable sound.")
                                 : QStringLiteral("This clip has no readable sound.");
        return out;
    }
    if (cancel && cancel->load(std::memory_order_relaxed))
        return out;
    const auto match = find(*reference, *other, kAnalysisRate, MulticamSyncStore::kMaxOffsetSeconds);
    if (!match || !std::isfinite(match->offsetSeconds)) {
        out.failure = QStringLiteral("Its sound does not match the reference's.");
        return out;
    }
    out.offsetSeconds = match->offsetSeconds;
    // The offset goes from seconds to whole samples at the analysis rate, because the similarity
    // is taken at a sample position.
    const double alike =
        similarityAt(*reference, *other, qint64(std::llround(match->offsetSeconds * double(kAnalysisRate))));
    // The finite test is needed because clamping would pass NaN on.
    out.confidence = std::isfinite(alike) ? std::clamp(alike, 0.0, 1.0) : 0.0;
    return out;
}

} // namespace

MulticamSyncStore::MulticamSyncStore(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_load(std::make_unique<JobSlot<QList<McSyncCandidate>>>(jobs ? *jobs : JobRegistry::media()))
    , m_pass(std::make_unique<JobSlot<std::shared_ptr<McSyncMeasurement>>>(jobs ? *jobs : JobRegistry::media()))
{
}

// Defined here, where `JobSlot` is a complete type, as the unique pointers need it to delete their
// slots.
MulticamSyncStore::~MulticamSyncStore() = default;

// The reference counts too, with its offset of 0, and so does a disabled clip that kept an offset
// from an earlier pass.
qsizetype MulticamSyncStore::alignedCount() const
{
    return std::ranges::count_if(m_candidates, [](const McSyncCandidate& c) { return c.syncOffset.has_value(); });
}

qsizetype MulticamSyncStore::enabledCount() const
{
    return std::ranges::count(m_candidates, true, &McSyncCandidate::isEnabled);
}

// Does not stop a running pass; `flushMeasurements` compares ids, so a late result is not written
// to a different clip.
void MulticamSyncStore::setCandidates(QList<McSyncCandidate> candidates)
{
    if (candidates == m_candidates)
        return;
    m_candidates = std::move(candidates);
    Q_EMIT changed();
}

void MulticamSyncStore::setSyncMethod(McSyncMethod method)
{
    if (method == m_syncMethod)
        return;
    m_syncMethod = method;
    Q_EMIT changed();
}

void MulticamSyncStore::setSyncComplete(bool complete)
{
    if (complete == m_syncComplete)
        return;
    m_syncComplete = complete;
    Q_EMIT changed();
}

void MulticamSyncStore::setGroupName(const QString& name)
{
    if (name == m_groupName)
        return;
    m_groupName = name;
    Q_EMIT changed();
}

void MulticamSyncStore::setCandidateEnabled(qsizetype index, bool enabled)
{
    // The range is tested first, since `at` must not be called with an index outside the list.
    if (index < 0 || index >= m_candidates.size() || m_candidates.at(index).isEnabled == enabled)
        return;
    m_candidates[index].isEnabled = enabled;
    Q_EMIT changed();
}

void MulticamSyncStore::setCameraLabel(qsizetype index, const QString& label)
{
    if (index < 0 || index >= m_candidates.size() || m_candidates.at(index).cameraLabel == label)
        return;
    m_candidates[index].cameraLabel = label;
    Q_EMIT changed();
}

// A rate that is zero, negative, NaN or infinite becomes 30, so offsets can still be counted in
// frames. Labels count from one: index 0 is "Cam 1".
McSyncCandidate MulticamSyncStore::candidateFor(const MediaAsset& asset, int index, QList<float> envelope)
{
    return McSyncCandidate{.id = asset.id,
                           .assetName = asset.name,
                           .assetID = asset.id,
                           .filePath = asset.filePath,
                           .frameRate = asset.frameRate > 0 && std::isfinite(asset.frameRate) ? asset.frameRate : 30.0,
                           .waveformSamples = std::move(envelope),
                           .cameraLabel = QStringLiteral("Cam %1").arg(index + 1),
                           .angle = index};
}

void MulticamSyncStore::loadCandidates(const QList<MediaAsset>& assets)
{
    m_isLoading = true;
    Q_EMIT changed();
    // The job captures its own copy of the assets and builds a separate list, which replaces the
    // candidates in one step when it is delivered.
    m_load->start(
        [assets](JobContext& job) {
            QList<McSyncCandidate> out;
            for (qsizetype i = 0; i < assets.size() && !job.isCancelled(); ++i) {
                out.append(
                    candidateFor(assets.at(i), int(i), rmsEnvelope(assets.at(i).filePath, job.cancelFlag().get())));
                job.setProgress(float(i + 1) / float(assets.size()));
            }
            return out;
        },
        [this](const QList<McSyncCandidate>& built) {
            m_isLoading = false;
            m_candidates = built;
            Q_EMIT changed();
        });
}

// An unreadable or cancelled file gives 100 zeros, a readable one without frames a single zero, so
// the row always has something to draw.
QList<float> MulticamSyncStore::rmsEnvelope(const QString& path, const std::atomic<bool>* cancel)
{
    const QList<float> unreadable(100, 0.0f);
    auto reader = AudioPcmReader::open(path);
    if (!reader || (*reader)->sampleRate() <= 0 || (*reader)->channelCount() <= 0)
        return unreadable;
    const qint64 limit = qint64(double((*reader)->sampleRate()) * kEnvelopeSeconds);
    const int channels = (*reader)->channelCount();
    // The sum of squares of each frame's channels, for at most the first 10 s.
    std::vector<double> energy;
    energy.reserve(size_t(limit));
    const auto read = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        if (planes.isEmpty() || (cancel && cancel->load(std::memory_order_relaxed)))
            return false;
        // Takes no more than the room left, so `energy` cannot pass the limit, which is 480000
        // frames at 48 kHz. This also keeps the unsigned subtraction from wrapping.
        const size_t frames = std::min(planes.first().size(), size_t(limit) - energy.size());
        for (size_t f = 0; f < frames; ++f) {
            double sum = 0;
            for (const auto& plane : planes)
                if (f < plane.size())
                    sum += double(plane[f]) * double(plane[f]);
            energy.push_back(sum);
        }
        return qint64(energy.size()) < limit;
    });
    if (!read || (cancel && cancel->load(std::memory_order_relaxed)))
        return unreadable;
    const qint64 length = qint64(energy.size());
    if (length == 0)
        return {0.0f};
    // 480000 frames make 100 blocks of 4800. Short sounds differ: 250 frames give blocks of 2 and
    // 125 levels, and 60 frames give 60. The loop drops a last, incomplete block.
    const qint64 block = length >= 100 ? length / 100 : 1;
    QList<float> out;
    out.reserve(length / block);
    for (qint64 start = 0; start + block <= length; start += block) {
        double sum = 0;
        for (qint64 f = start; f < start + block; ++f)
            sum += energy[size_t(f)];
        // Dividing by the channels as well keeps a stereo file from reading louder than the same
        // sound in mono.
        out.append(float(std::sqrt(sum / (double(block) * channels))));
    }
    return out;
}

// 1.5 s at 30 gives 45; halves round away from zero, so -0.5 s at 25 gives -13. The bound of 9e15
// keeps the rounding within qint64; beyond it the result is 0.
qint64 MulticamSyncStore::framesFor(double seconds, double fps)
{
    const double frames = seconds * fps;
    if (!std::isfinite(frames) || std::abs(frames) > 9e15)
        return 0;
    return qint64(std::llround(frames));
}

void MulticamSyncStore::sync()
{
    if (m_candidates.isEmpty())
        return;
    // The old pass is stopped and both queues are emptied before new work is added, because
    // results are matched by index and an old one could otherwise be taken for a new one.
    m_pass->cancel();
    m_pending.clear();
    m_arrived.clear();
    m_isSyncing = true;
    m_syncComplete = false;
    m_syncError.reset();
    const auto reference = std::ranges::find(m_candidates, true, &McSyncCandidate::isEnabled);
    if (reference == m_candidates.end()) {
        m_syncError = QStringLiteral("No reference clip enabled — enable at least one clip before syncing.");
        m_isSyncing = false;
        Q_EMIT changed();
        return;
    }
    // The first enabled clip is the zero point and is not measured. Clips before it are disabled,
    // so the loop can start right after it.
    reference->syncOffset = 0;
    reference->confidence = 1.0;
    reference->matchFailure.clear();
    const QString referencePath = reference->filePath;
    const qsizetype referenceIndex = reference - m_candidates.begin();
    for (qsizetype i = referenceIndex + 1; i < m_candidates.size(); ++i) {
        const McSyncCandidate& c = m_candidates.at(i);
        if (!c.isEnabled)
            continue;
        // Indices are queued in ascending order, the order in which `flushMeasurements` later
        // writes them.
        m_pending.append(i);
        m_pass->add(
            [i, id = c.id, referencePath, path = c.filePath](JobContext& job) {
                return std::make_shared<McSyncMeasurement>(measure(i, id, referencePath, path, job.cancelFlag().get()));
            },
            [this](const std::shared_ptr<McSyncMeasurement>& result) {
                m_arrived.append(result);
                flushMeasurements();
            });
    }
    Q_EMIT changed();
    // With the reference as the only enabled clip no result will ever arrive, so the pass is
    // finished here.
    if (m_pending.isEmpty())
        flushMeasurements();
}

// Writes results from the front of the queue and stops at the first one still missing. With 1, 2
// and 3 pending, a result for 3 waits; 1 is written when it arrives, and 2 then releases both 2
// and 3 with one signal.
void MulticamSyncStore::flushMeasurements()
{
    bool wrote = false;
    while (!m_pending.isEmpty()) {
        const qsizetype next = m_pending.first();
        const auto found = std::ranges::find(m_arrived, next, &McSyncMeasurement::index);
        if (found == m_arrived.end())
            break;
        const McSyncMeasurement& m = **found;
        // If the list changed meanwhile, the result is dropped, yet its index still leaves the
        // queue below; otherwise the pass would never end.
        if (next < m_candidates.size() && m_candidates.at(next).id == m.candidateID) {
            McSyncCandidate& c = m_candidates[next];
            c.syncOffset = m.offsetSeconds ? std::optional(framesFor(*m.offsetSeconds, c.frameRate)) : std::nullopt;
            c.confidence = m.confidence;
            // The row gets the short text only; the detailed reason goes to the log.
            c.matchFailure = m.offsetSeconds ? QString() : QStringLiteral("No match");
            if (!m.failure.isEmpty())
                qCInfo(lcMulticamSync) << c.cameraLabel << "not aligned:" << m.failure;
        }
        // `m` refers to the measurement this entry holds, so it must not be used after the erase.
        m_arrived.erase(found);
        m_pending.removeFirst();
        wrote = true;
    }
    if (m_pending.isEmpty() && m_isSyncing) {
        m_isSyncing = false;
        m_syncComplete = true;
        wrote = true;
    }
    if (wrote)
        Q_EMIT changed();
}

// Offsets already written in this pass stay, and the pass is not marked complete.
void MulticamSyncStore::cancelSync()
{
    if (!m_isSyncing)
        return;
    m_pass->cancel();
    m_pending.clear();
    m_arrived.clear();
    m_isSyncing = false;
    Q_EMIT changed();
}

// One enabled clip without an offset fails the whole call, so a caller never receives a partial
// list.
std::expected<QList<std::pair<QString, qint64>>, QString> MulticamSyncStore::multicamOffsets() const
{
    QList<std::pair<QString, qint64>> out;
    QStringList unmatched;
    for (const McSyncCandidate& c : m_candidates) {
        if (!c.isEnabled)
            continue;
        if (!c.syncOffset) {
            unmatched.append(c.cameraLabel.isEmpty() ? c.assetName : c.cameraLabel);
            continue;
        }
        // A later candidate of the same asset replaces the earlier entry.
        const auto same = std::ranges::find(out, c.assetID, &std::pair<QString, qint64>::first);
        if (same != out.end())
            same->second = *c.syncOffset;
        else
            out.append({c.assetID, *c.syncOffset});
    }
    // Checked before the empty case: if no enabled clip is aligned, the message names those clips
    // instead of asking to enable one.
    if (!unmatched.isEmpty())
        return std::unexpected(QStringLiteral("Not aligned: %1. Run Auto-Sync, or untick the clips that do not match.")
                                   .arg(unmatched.join(QStringLiteral(", "))));
    if (out.isEmpty())
        return std::unexpected(QStringLiteral("Enable at least one clip."));
    return out;
}

} // namespace oryn
