#pragma once

#include "Core/Store/MulticamSync/McSyncCandidate.h"
#include "Core/Store/MulticamSync/McSyncMethod.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <expected>
#include <memory>
#include <optional>
#include <utility>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;
struct McSyncMeasurement;

/// The multicam sync panel's own store: the camera angles, the method choice, the
/// group name and the sync pass. Building candidates reads each file's first 10 s
/// of sound for its envelope; a pass measures every enabled angle against the
/// first enabled one with the sound cross-correlation (up to three minutes of
/// each, offsets up to a minute either way), all off the main thread. Results are
/// written on the main thread, in list order, each as soon as it and those before
/// it have arrived. An angle whose sound does not match keeps no offset. A newer
/// load or pass, or the store's end, drops the running work. Main thread only.
class MulticamSyncStore : public QObject {
    Q_OBJECT
public:
    explicit MulticamSyncStore(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~MulticamSyncStore() override;

    static constexpr double kMaxOffsetSeconds = 60.0;

    const QList<McSyncCandidate>& candidates() const { return m_candidates; }
    McSyncMethod syncMethod() const { return m_syncMethod; }
    bool isSyncing() const { return m_isSyncing; }
    bool isLoading() const { return m_isLoading; }
    bool syncComplete() const { return m_syncComplete; }
    const std::optional<QString>& syncError() const { return m_syncError; }
    const QString& groupName() const { return m_groupName; }
    /// Candidates with an offset (the success line's count).
    qsizetype alignedCount() const;
    /// The enabled candidates a pass measures, the reference included.
    qsizetype enabledCount() const;

    void setCandidates(QList<McSyncCandidate> candidates);
    void setSyncMethod(McSyncMethod method);
    void setSyncComplete(bool complete);
    void setGroupName(const QString& name);
    void setCandidateEnabled(qsizetype index, bool enabled);
    void setCameraLabel(qsizetype index, const QString& label);

    /// Builds one candidate per asset (envelopes read off the main thread) and
    /// replaces the list with them when all are read.
    void loadCandidates(const QList<MediaAsset>& assets);
    /// Measures every enabled candidate against the reference.
    void sync();
    /// Stops a running pass; what was written stays.
    void cancelSync();

    /// What "Create Multicam" hands over: each enabled candidate's asset id and
    /// offset in list order. Refused, naming them by label, while an enabled
    /// candidate has no offset.
    std::expected<QList<std::pair<QString, qint64>>, QString> multicamOffsets() const;

    /// A candidate for the asset at position `index`, with `envelope`.
    static McSyncCandidate candidateFor(const MediaAsset& asset, int index, QList<float> envelope);
    /// RMS envelope of a file's first 10 seconds at its own rate: blocks of L / 100
    /// frames (one frame below 100), trailing part left out; one 0 for no frames;
    /// 100 zeros for a file without readable sound. Blocks.
    static QList<float> rmsEnvelope(const QString& path, const std::atomic<bool>* cancel = nullptr);
    /// Seconds as frames at `fps`, halves away from zero.
    static qint64 framesFor(double seconds, double fps);

Q_SIGNALS:
    void changed();

private:
    void flushMeasurements();

    std::unique_ptr<JobSlot<QList<McSyncCandidate>>> m_load;
    std::unique_ptr<JobSlot<std::shared_ptr<McSyncMeasurement>>> m_pass;
    QList<McSyncCandidate> m_candidates;
    McSyncMethod m_syncMethod = McSyncMethod::waveform;
    bool m_isSyncing = false;
    bool m_isLoading = false;
    bool m_syncComplete = false;
    std::optional<QString> m_syncError;
    QString m_groupName = QStringLiteral("Multicam Sequence");
    /// The running pass: positions still to write, in list order, and what arrived.
    QList<qsizetype> m_pending;
    QList<std::shared_ptr<McSyncMeasurement>> m_arrived;
};

} // namespace oryn
