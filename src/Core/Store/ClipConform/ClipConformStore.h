#pragma once

#include "Core/Store/ClipConform/ConformIssue.h"
#include "Core/Store/ClipConform/SequenceSettings.h"

#include <QList>
#include <QObject>

#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;

/// The clip conform panel's own store: compares media assets with the timeline's
/// settings and lists each mismatch. A scan reads every file's colour primaries
/// (no decoding) on the media pool, one job per file, and publishes the whole
/// result on the main thread once every file has answered; a newer scan, a
/// cancel or the store's end drops what is still running. It changes nothing in
/// the project. Main thread only.
class ClipConformStore : public QObject {
    Q_OBJECT
public:
    explicit ClipConformStore(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ClipConformStore() override;

    const QList<ConformIssue>& issues() const { return m_issues; }
    const SequenceSettings& sequenceSettings() const { return m_sequenceSettings; }
    bool isScanning() const { return m_isScanning; }
    bool isConforming() const { return m_isConforming; }
    /// A scan has completed since the store was made (the clear state then means
    /// that nothing was found, not that nothing was looked at).
    bool hasScanned() const { return m_hasScanned; }
    /// Files answered in the running scan, and how many it reads.
    qsizetype scannedCount() const { return m_answered; }
    qsizetype scanTotal() const { return m_assets.size(); }
    int errorCount() const;
    int autoFixableCount() const;

    /// The reference the next scan compares with.
    void setSequenceSettings(const SequenceSettings& settings);

    /// Replaces the list with the issues of `assets`; the list is empty while it runs.
    void scan(const QList<MediaAsset>& assets);
    /// Stops a running scan; the list stays empty and no result arrives.
    void cancelScan();
    /// Removes the issues that can be put right automatically (none the check raises).
    void conformAll();

Q_SIGNALS:
    void changed();

private:
    void answer(qsizetype index, const std::optional<QString>& label);

    std::unique_ptr<JobSlot<std::optional<QString>>> m_jobs;
    QList<ConformIssue> m_issues;
    SequenceSettings m_sequenceSettings;
    QList<MediaAsset> m_assets;
    QList<std::optional<QString>> m_labels;
    SequenceSettings m_scanSettings;
    qsizetype m_answered = 0;
    bool m_isScanning = false;
    bool m_isConforming = false;
    bool m_hasScanned = false;
};

} // namespace oryn
