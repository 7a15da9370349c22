/*
 * Measures a colour fingerprint for each asset on a few parallel jobs, then groups the
 * fingerprints by similarity. `analyze` resets the state and adds one job per worker to the slot;
 * each job returns a batch of indexed results, and the completion callbacks gather them in
 * `m_collected`. The last batch publishes the list and its groups together, so readers see no
 * partial result, just the rising count.
 */
#include "Core/Store/Color/ColorFingerprintStore.h"

#include "Core/Engine/Analysis/ColorFingerprintAnalysis.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>

namespace oryn {

ColorFingerprintStore::ColorFingerprintStore(JobRegistry& jobs, QObject* parent)
    : QObject(parent)
    , m_slot(std::make_unique<JobSlot<Batch>>(jobs))
{
}

// Defaulted here, where JobSlot is a complete type; the header only declares it.
ColorFingerprintStore::~ColorFingerprintStore() = default;

int ColorFingerprintStore::outliersCount() const
{
    return ColorFingerprintAnalysis::outliersCount(m_groups);
}

int ColorFingerprintStore::unreadableCount() const
{
    return int(std::count_if(m_fingerprints.begin(), m_fingerprints.end(),
                             [](const ColorFingerprint& f) { return !f.measured; }));
}

void ColorFingerprintStore::analyze(const QList<MediaAsset>& assets)
{
    // Older jobs are dropped first, since a late batch of theirs would write into the new pass's
    // list and counters.
    m_slot->cancel();
    m_fingerprints.clear();
    m_groups.clear();
    m_collected.clear();
    m_measured = 0;
    m_total = int(assets.size());
    if (assets.isEmpty()) {
        m_isAnalyzing = false;
        Q_EMIT changed();
        return;
    }
    m_isAnalyzing = true;
    // One place per asset up front lets batches finish in any order and still fill the list in
    // media order.
    m_collected.resize(assets.size());
    // Only the paths and names travel to the workers; every worker takes every
    // kWorkers-th asset, so each holds one decoder at a time.
    QList<QPair<QString, QString>> files;
    files.reserve(assets.size());
    for (const MediaAsset& a : assets)
        files.append({a.filePath, a.name});
    // Two assets start two workers, so no job runs without a file.
    const int workers = std::min<int>(kWorkers, int(files.size()));
    // Set before the first job is added, because every completion counts it down and zero means
    // the pass is done.
    m_batchesLeft = workers;
    Q_EMIT changed();
    for (int w = 0; w < workers; ++w) {
        m_slot->add(
            [files, w, workers](JobContext& job) {
                const auto cancel = job.cancelFlag();
                Batch out;
                // With ten files and four workers, worker 0 takes 0, 4 and 8, and worker 3 takes 3
                // and 7. The cancel flag is read before each file.
                for (qsizetype i = w; i < files.size() && !cancel->load(); i += workers)
                    out.append(
                        {int(i), ColorFingerprintAnalysis::ofFile(files[i].first, files[i].second, cancel.get())});
                return out;
            },
            [this](Batch batch) {
                for (auto& [index, fingerprint] : batch)
                    if (index >= 0 && index < m_collected.size())
                        m_collected[index] = std::move(fingerprint);
                m_measured += int(batch.size());
                if (--m_batchesLeft > 0) {
                    Q_EMIT changed();
                    return;
                }
                // Grouping reads the published list, so the move has to come first.
                m_fingerprints = std::move(m_collected);
                m_collected.clear();
                m_groups = ColorFingerprintAnalysis::group(m_fingerprints, m_threshold);
                m_isAnalyzing = false;
                Q_EMIT changed();
            });
    }
}

void ColorFingerprintStore::cancel()
{
    m_slot->cancel();
    m_collected.clear();
    if (m_isAnalyzing) {
        m_isAnalyzing = false;
        Q_EMIT changed();
    }
}

} // namespace oryn
