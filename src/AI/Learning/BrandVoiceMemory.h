#pragma once

#include "AI/Learning/BrandVoiceDocument.h"
#include "Platform/Foundation/PersistedList.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <expected>

namespace oryn {

class UserDefaults;

/// Why a brand voice update was refused.
enum class BrandVoiceUpdateError { unknownDocument, missingApproval, nothingChanged };

/// The text shown for a refused update.
QString description(BrandVoiceUpdateError error);

/// Holds the brand voice documents and the log of changes made to them, each kept
/// as a persisted list (PersistedKeys::brandVoiceDocuments(), brandVoiceChangeLog()).
///
/// A new document is added as it is given. Changing a document needs an approval
/// record: the change log gets the names of the changed fields, the document as it
/// was (its JSON text) and the approval's id, and the document its next version.
///
/// Both lists load when the store is made and are saved on every change. A stored
/// entry that does not read is logged and kept aside verbatim, and written back
/// with every save, so one damaged entry never costs the user the others.
///
/// Main thread only.
class BrandVoiceMemory : public QObject {
    Q_OBJECT

public:
    /// Reads the stored lists from `defaults` (the shared defaults when null; not owned).
    explicit BrandVoiceMemory(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    const QList<BrandVoiceDocument>& documents() const { return m_documents.items(); }
    const QList<BrandVoiceChange>& changeLog() const { return m_changeLog.items(); }

    /// Appends a document and saves; false (nothing changes) when its id is empty or already taken.
    bool addDocument(const BrandVoiceDocument& document);

    /// Replaces the document with `updated.id` by `updated`, as the next version of
    /// it updated at `requestedAt`, and logs the change under `approvalRecordID`.
    /// Saves both lists and returns the logged change.
    std::expected<BrandVoiceChange, BrandVoiceUpdateError>
    updateDocument(const BrandVoiceDocument& updated, const QString& approvalRecordID, const QDateTime& requestedAt);

    /// Names (JSON keys) of the fields in which two documents differ, in field order;
    /// `version` and `updatedAt` are bookkeeping and never listed.
    static QList<QString> changedFields(const BrandVoiceDocument& before, const BrandVoiceDocument& after);

Q_SIGNALS:
    void documentsChanged();
    void changeLogChanged();

private:
    PersistedList<BrandVoiceDocument> m_documents;
    PersistedList<BrandVoiceChange> m_changeLog;
};

} // namespace oryn
