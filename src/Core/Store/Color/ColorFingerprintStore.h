#pragma once

#include "Core/Models/Color/ColorFingerprint.h"
#include "Core/Models/Color/SimilarityGroup.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <memory>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;

/// The colour fingerprint panel's measurements and similarity groups.
///
/// A pass measures every asset it is given on workers of the job registry (a few
/// at a time, each from its own file; see `ColorFingerprintAnalysis`) and
/// publishes the fingerprints in media order and their groups once the last one
/// is in. `cancel()` or a newer pass drops a running one; nothing is published
/// for it. An asset whose pictures cannot be read gets the neutral fingerprint.
class ColorFingerprintStore : public QObject {
    Q_OBJECT
public:
    explicit ColorFingerprintStore(JobRegistry& jobs, QObject* parent = nullptr);
    ~ColorFingerprintStore() override;

    const QList<ColorFingerprint>& fingerprints() const { return m_fingerprints; }
    const QList<SimilarityGroup>& groups() const { return m_groups; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// Assets measured so far in the running pass, and of how many.
    int measuredCount() const { return m_measured; }
    int assetCount() const { return m_total; }
    double similarityThreshold() const { return m_threshold; }
    int outliersCount() const;
    /// Assets whose pictures could not be read in the last pass.
    int unreadableCount() const;

    void analyze(const QList<MediaAsset>& assets);
    void cancel();

    /// How many workers a pass spreads its assets over.
    static constexpr int kWorkers = 4;

Q_SIGNALS:
    void changed();

private:
    using Batch = QList<QPair<int, ColorFingerprint>>;
    std::unique_ptr<JobSlot<Batch>> m_slot;
    QList<ColorFingerprint> m_fingerprints;
    QList<SimilarityGroup> m_groups;
    QList<ColorFingerprint> m_collected;
    bool m_isAnalyzing = false;
    int m_measured = 0;
    int m_total = 0;
    int m_batchesLeft = 0;
    double m_threshold = 0.15;
};

} // namespace oryn
