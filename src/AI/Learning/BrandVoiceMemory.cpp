/*
 * Adds brand voice documents and replaces them under an approval, keeping a record of each
 * replacement. Both operations make their checks first and touch the stores only when nothing is
 * left to refuse. An update works on a copy of the list, compares the stored document with the new
 * one, builds the change record from the stored one and then hands the list and the record to
 * their stores. The stores' change signals are passed on as this object's own.
 */
#include "AI/Learning/BrandVoiceMemory.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>
#include <limits>

namespace oryn {

Q_LOGGING_CATEGORY(lcBrandVoice, "oryn.learning.brandvoice")

QString description(BrandVoiceUpdateError error)
{
    switch (error) {
    case BrandVoiceUpdateError::unknownDocument: return QStringLiteral("No brand voice document has this id.");
    case BrandVoiceUpdateError::missingApproval: return QStringLiteral("A brand memory update needs an approval.");
    case BrandVoiceUpdateError::nothingChanged: return QStringLiteral("The brand voice document is unchanged.");
    }
    // Reached only by a value outside the three cases, which gets an empty text.
    return {};
}

BrandVoiceMemory::BrandVoiceMemory(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_documents(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::brandVoiceDocuments(), lcBrandVoice())
    , m_changeLog(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::brandVoiceChangeLog(), lcBrandVoice())
{
    connect(&m_documents, &PersistedStore::changed, this, &BrandVoiceMemory::documentsChanged);
    connect(&m_changeLog, &PersistedStore::changed, this, &BrandVoiceMemory::changeLogChanged);
}

bool BrandVoiceMemory::addDocument(const BrandVoiceDocument& document)
{
    if (document.id.isEmpty())
        return false;
    // Ids must stay unique because updateDocument takes the first match; a second document with
    // the same id could not be updated.
    if (std::any_of(documents().cbegin(), documents().cend(),
                    [&](const BrandVoiceDocument& d) { return d.id == document.id; }))
        return false;
    m_documents.append(document);
    return true;
}

QList<QString> BrandVoiceMemory::changedFields(const BrandVoiceDocument& a, const BrandVoiceDocument& b)
{
    QList<QString> names;
    const auto check = [&names](bool differs, const char* name) {
        if (differs)
            names.append(QString::fromLatin1(name));
    };
    // A field missing from these checks is invisible to updateDocument: an edit of it alone comes
    // back as nothingChanged. An edit of keyMessage and doRules gives doRules, keyMessage,
    // whatever order the caller made them in.
    check(a.id != b.id, "id");
    check(a.creatorID != b.creatorID, "creatorID");
    check(a.projectScope != b.projectScope, "projectScope");
    check(a.preferredTone != b.preferredTone, "preferredTone");
    check(a.languageStyle != b.languageStyle, "languageStyle");
    check(a.captionStyle != b.captionStyle, "captionStyle");
    check(a.hookStyle != b.hookStyle, "hookStyle");
    check(a.ctaStyle != b.ctaStyle, "ctaStyle");
    check(a.editingStyle != b.editingStyle, "editingStyle");
    check(a.doRules != b.doRules, "doRules");
    check(a.dontRules != b.dontRules, "dontRules");
    check(a.keyMessage != b.keyMessage, "keyMessage");
    check(a.targetAudience != b.targetAudience, "targetAudience");
    check(a.approvalRecordID != b.approvalRecordID, "approvalRecordID");
    check(a.approvedAt != b.approvedAt, "approvedAt");
    return names;
}

std::expected<BrandVoiceChange, BrandVoiceUpdateError>
BrandVoiceMemory::updateDocument(const BrandVoiceDocument& updated, const QString& approvalRecordID,
                                 const QDateTime& requestedAt)
{
    QList<BrandVoiceDocument> documents = m_documents.items();
    const auto found = std::find_if(documents.begin(), documents.end(),
                                    [&](const BrandVoiceDocument& d) { return d.id == updated.id; });
    if (found == documents.end())
        return std::unexpected(BrandVoiceUpdateError::unknownDocument);
    // An approval id of blanks alone is refused, but an accepted one is logged untrimmed. The
    // document is looked up first, so an unknown id with a blank approval reports unknownDocument.
    if (approvalRecordID.trimmed().isEmpty())
        return std::unexpected(BrandVoiceUpdateError::missingApproval);
    const QList<QString> fields = changedFields(*found, updated);
    if (fields.isEmpty())
        return std::unexpected(BrandVoiceUpdateError::nothingChanged);

    // The record must be complete before *found is overwritten below, or the snapshot would hold
    // the new document instead of the old one.
    BrandVoiceChange change;
    change.id = newUuidString();
    change.documentID = updated.id;
    change.changedFields = fields;
    // A stored document always encodes: it holds no numbers but its version.
    change.previousSnapshot = QString::fromUtf8(encodeValue(*found).value_or(QByteArray()));
    change.requestedAt = requestedAt;
    change.approvalRecordID = approvalRecordID;

    // The caller's version and updatedAt are ignored: with version 3 stored and 9 passed in, the
    // next version is 4.
    BrandVoiceDocument next = updated;
    // The version comes from stored data; the largest one stays rather than overflow.
    next.version = found->version < std::numeric_limits<qint64>::max() ? found->version + 1 : found->version;
    next.updatedAt = requestedAt;
    *found = std::move(next);
    m_documents.set(std::move(documents));
    m_changeLog.append(change);
    return change;
}

} // namespace oryn
