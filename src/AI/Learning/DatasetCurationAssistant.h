#pragma once

#include "AI/Learning/DatasetCurationPolicy.h"
#include "AI/Learning/DatasetEntry.h"
#include "AI/Learning/DatasetExportManifest.h"

#include <QList>
#include <QString>

#include <expected>
#include <optional>

namespace oryn {

class ApprovalCenter;
class DatasetStore;

/// Why an entry could not be redacted.
struct DatasetRedactionError {
    QString message;
    QString description() const { return message; }
};

/// Why an approved export was not applied.
enum class DatasetExportError {
    notApproved,
    approvalUsed,
    destinationMismatch,
    noEntries,
    unsafeDestination,
    writeFailed
};

QString description(DatasetExportError error);

/// Redaction of personal data, adding, and the approval-gated export of the
/// curated dataset.
///
/// Redaction replaces Indian mobile, permanent-account and identity numbers and
/// e-mail addresses by "[REDACTED]" in all four text fields (Unicode rules: \d, \w
/// and \b cover every script). A field longer than kMaxFieldLength is refused, so
/// matching stays fast; `isRedacted` is set only when every pattern applied.
///
/// An export request names the kinds and the destination; its approval is applied
/// once, for exactly that destination: the ready entries of those kinds are written
/// there as JSON lines in one atomic step, and only then is the manifest recorded.
class DatasetCurationAssistant {
public:
    static constexpr const char* kFeatureKey = "dataset-curation-assistant";
    static constexpr qint64 kMinEntriesForTraining = DatasetCurationPolicy{}.minEntriesForTraining;
    static constexpr qsizetype kMaxFieldLength = 100 * 1024;

    DatasetCurationAssistant(DatasetStore& store, ApprovalCenter& approvals);
    static DatasetCurationAssistant shared();

    static std::expected<DatasetEntry, DatasetRedactionError> redact(const DatasetEntry& entry);
    /// Redacts, then adds to the store (which may be full); returns the redacted entry.
    std::expected<DatasetEntry, DatasetRedactionError> add(const DatasetEntry& entry);
    void approve(const QString& entryID);
    DatasetSummary summary() const;
    /// Empty `targetKinds` means every kind. None when fewer than 1000 are ready.
    std::optional<QString> requestExport(const QList<DatasetKind>& targetKinds, const QString& destinationPath);
    std::expected<DatasetExportManifest, DatasetExportError> applyExport(const QString& approvalRecordID,
                                                                         const QString& destinationPath);

private:
    DatasetStore& m_store;
    ApprovalCenter& m_approvals;
};

} // namespace oryn
