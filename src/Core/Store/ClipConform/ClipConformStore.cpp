/*
 * Runs the conform check as one background read per media file, followed by a single comparison.
 * scan() copies the assets and settings and queues the reads; each result returns through
 * answer(), which fills the label slot at the asset's index and, on the last one, turns all labels
 * into issues. changed() goes out at the start, after each answer and at the end.
 */
#include "Core/Store/ClipConform/ClipConformStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipConform/ConformRules.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>

namespace oryn {

ClipConformStore::ClipConformStore(JobRegistry* jobs, QObject* parent)
    : QObject(parent)
    , m_jobs(std::make_unique<JobSlot<std::optional<QString>>>(jobs ? *jobs : JobRegistry::media()))
{
}

ClipConformStore::~ClipConformStore() = default;

int ClipConformStore::errorCount() const
{
    return int(std::ranges::count(m_issues, ConformIssueSeverity::error, &ConformIssue::severity));
}

int ClipConformStore::autoFixableCount() const
{
    return int(std::ranges::count(m_issues, true, &ConformIssue::autoFixable));
}

void ClipConformStore::setSequenceSettings(const SequenceSettings& settings)
{
    if (settings == m_sequenceSettings)
        return;
    m_sequenceSettings = settings;
    Q_EMIT changed();
}

void ClipConformStore::scan(const QList<MediaAsset>& assets)
{
    // Must come before the lists are replaced: a late answer of the previous scan would write its
    // index into labels that now belong to other assets.
    m_jobs->cancel();
    m_assets = assets;
    m_labels = QList<std::optional<QString>>(assets.size());
    // Frozen here, so setSequenceSettings() during a scan affects only the next one.
    m_scanSettings = m_sequenceSettings;
    m_answered = 0;
    m_issues.clear();
    m_isScanning = true;
    Q_EMIT changed();
    if (assets.isEmpty()) {
        // Without files no job will ever answer; index -1 skips the label slot, 0 < 0 fails, and
        // the scan completes with an empty list.
        answer(-1, std::nullopt);
        return;
    }
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const QString path = assets.at(i).filePath;
        m_jobs->add(
            [path](JobContext& job) -> std::optional<QString> {
                if (job.isCancelled())
                    return std::nullopt;
                return ConformRules::readColorLabel(path);
            },
            [this, i](const std::optional<QString>& label) { answer(i, label); });
    }
}

void ClipConformStore::answer(qsizetype index, const std::optional<QString>& label)
{
    if (index >= 0) {
        m_labels[index] = label;
        ++m_answered;
    }
    if (m_answered < m_assets.size()) {
        Q_EMIT changed(); // the progress moved
        return;
    }
    m_issues = ConformRules::detectIssues(m_assets, m_labels, m_scanSettings);
    m_assets.clear();
    m_labels.clear();
    m_answered = 0;
    m_isScanning = false;
    m_hasScanned = true;
    Q_EMIT changed();
}

void ClipConformStore::cancelScan()
{
    if (!m_isScanning)
        return;
    m_jobs->cancel();
    m_assets.clear();
    m_labels.clear();
    m_answered = 0;
    m_isScanning = false;
    Q_EMIT changed();
}

void ClipConformStore::conformAll()
{
    const qsizetype before = m_issues.size();
    m_isConforming = true;
    // Issues built by ConformRules carry autoFixable false, so after a scan this leaves the list
    // as it was and nothing is emitted.
    m_issues.removeIf([](const ConformIssue& issue) { return issue.autoFixable; });
    m_isConforming = false;
    if (m_issues.size() != before)
        Q_EMIT changed();
}

} // namespace oryn
