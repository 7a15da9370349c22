#include "AI/Learning/DatasetCurationAssistant.h"

#include "AI/Learning/DatasetStore.h"
#include "AI/Learning/ModelUpdateApprovals.h"
#include "Core/Engine/SafeFileName.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <array>

namespace oryn {

namespace {

const QString kRedacted = QStringLiteral("[REDACTED]");

/// The four patterns, in order. With Unicode properties \d, \w, \s and \b follow
/// Unicode as ICU does: digits and letters of every script count.
const std::array<QRegularExpression, 4>& redactionPatterns()
{
    static const std::array<QRegularExpression, 4> patterns = [] {
        const auto options = QRegularExpression::UseUnicodePropertiesOption;
        std::array<QRegularExpression, 4> list{
            QRegularExpression(QStringLiteral("\\b[6-9]\\d{9}\\b"), options),
            QRegularExpression(QStringLiteral("\\b[A-Z]{5}\\d{4}[A-Z]\\b"), options),
            QRegularExpression(QStringLiteral("\\b\\d{4}\\s?\\d{4}\\s?\\d{4}\\b"), options),
            QRegularExpression(QStringLiteral("\\S+@\\S+\\.\\S+"), options),
        };
        for (QRegularExpression& p : list)
            p.optimize();
        return list;
    }();
    return patterns;
}

QList<DatasetEntry> readyEntries(const DatasetStore& store, const QList<DatasetKind>& kinds)
{
    QList<DatasetEntry> ready;
    for (const DatasetEntry& e : store.entries())
        if (e.isReadyForExport() && (kinds.isEmpty() || kinds.contains(e.kind)))
            ready.append(e);
    return ready;
}

/// The SHA-256 (hex) of the canonical path (links resolved) that writing to
/// `destinationPath` writes.
QString writtenPathDigest(const QString& destinationPath)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(canonicalOrCleanPath(destinationPath).toUtf8(), QCryptographicHash::Sha256).toHex());
}

/// Whether the approval is for the very file `destinationPath` writes, as recorded
/// when it was asked for. A record from before that was kept names the path with
/// its quotes dropped; it still allows a path that has no quote to drop and is
/// the same text.
bool isApprovedDestination(const Json& payload, const QString& destinationPath)
{
    if (const auto written = ModelUpdateApprovals::stringMember(payload, "writtenPathSHA256"))
        return *written == writtenPathDigest(destinationPath);
    return !destinationPath.contains(u'"')
        && ModelUpdateApprovals::stringMember(payload, "destinationPath") == destinationPath;
}

} // namespace

QString description(DatasetExportError error)
{
    switch (error) {
    case DatasetExportError::notApproved: return QStringLiteral("The export has not been approved.");
    case DatasetExportError::approvalUsed: return QStringLiteral("This approval has already been used for an export.");
    case DatasetExportError::destinationMismatch:
        return QStringLiteral("The destination is not the one that was approved.");
    case DatasetExportError::noEntries: return QStringLiteral("No entries are ready for export.");
    case DatasetExportError::unsafeDestination:
        return QStringLiteral("The destination must be the full path of a file in an existing folder.");
    case DatasetExportError::writeFailed: return QStringLiteral("The dataset could not be written to the destination.");
    }
    return {};
}

DatasetCurationAssistant::DatasetCurationAssistant(DatasetStore& store, ApprovalCenter& approvals)
    : m_store(store)
    , m_approvals(approvals)
{
}

DatasetCurationAssistant DatasetCurationAssistant::shared()
{
    return DatasetCurationAssistant(DatasetStore::shared(), ApprovalCenter::shared());
}

std::expected<DatasetEntry, DatasetRedactionError> DatasetCurationAssistant::redact(const DatasetEntry& entry)
{
    QList<QString*> texts;
    DatasetEntry copy = entry;
    texts << &copy.inputText << &copy.targetOutput << &copy.creatorNotes;
    for (QString& tag : copy.contextTags)
        texts << &tag;
    for (const QString* text : texts)
        if (text->size() > kMaxFieldLength)
            return std::unexpected(DatasetRedactionError{
                QStringLiteral("A text of the entry is longer than 100 KB; shorten it before adding it.")});
    bool everyPatternApplied = true;
    for (const QRegularExpression& pattern : redactionPatterns()) {
        if (!pattern.isValid()) {
            everyPatternApplied = false;
            continue;
        }
        for (QString* text : texts)
            text->replace(pattern, kRedacted);
    }
    copy.isRedacted = everyPatternApplied;
    return copy;
}

std::expected<DatasetEntry, DatasetRedactionError> DatasetCurationAssistant::add(const DatasetEntry& entry)
{
    auto redacted = redact(entry);
    if (redacted)
        m_store.add(*redacted);
    return redacted;
}

void DatasetCurationAssistant::approve(const QString& entryID)
{
    m_store.approve(entryID);
}

DatasetSummary DatasetCurationAssistant::summary() const
{
    return m_store.summary();
}

std::optional<QString> DatasetCurationAssistant::requestExport(const QList<DatasetKind>& targetKinds,
                                                               const QString& destinationPath)
{
    const qsizetype count = readyEntries(m_store, targetKinds).size();
    if (count < kMinEntriesForTraining)
        return std::nullopt;
    Json kinds = Json::array();
    for (DatasetKind kind : targetKinds)
        kinds.push_back(toJson(rawValue(kind)));
    Json payload = Json::object();
    payload["entryCount"] = static_cast<qint64>(count);
    payload["destinationPath"] = toJson(QString(destinationPath).remove(u'"'));
    payload["allRedacted"] = true;
    payload["targetKinds"] = std::move(kinds);
    // What is shown has its quotes dropped; what is checked is the file the export
    // will write, exactly (kept as a digest, so the payload holds no quote).
    payload["writtenPathSHA256"] = toJson(writtenPathDigest(destinationPath));
    return ModelUpdateApprovals::request(
        m_approvals, QStringLiteral("Export training dataset: ") + CountText::of(count, u"entry", u"entries"),
        QStringLiteral("Destination: ") + destinationPath + QStringLiteral(". All entries approved and redacted."),
        payload, QString::fromLatin1(kFeatureKey), m_store.now());
}

std::expected<DatasetExportManifest, DatasetExportError>
DatasetCurationAssistant::applyExport(const QString& approvalRecordID, const QString& destinationPath)
{
    const auto payload =
        ModelUpdateApprovals::approvedPayload(m_approvals, approvalRecordID, QString::fromLatin1(kFeatureKey));
    if (!payload)
        return std::unexpected(DatasetExportError::notApproved);
    if (m_store.usesApproval(approvalRecordID))
        return std::unexpected(DatasetExportError::approvalUsed);
    if (!isApprovedDestination(*payload, destinationPath))
        return std::unexpected(DatasetExportError::destinationMismatch);
    QList<DatasetKind> kinds;
    const auto approvedKinds = payload->find("targetKinds");
    if (approvedKinds == payload->end() || !fromJson(*approvedKinds, kinds))
        return std::unexpected(DatasetExportError::notApproved);
    const QList<DatasetEntry> entries = readyEntries(m_store, kinds);
    if (entries.isEmpty())
        return std::unexpected(DatasetExportError::noEntries);
    const QFileInfo destination(destinationPath);
    if (!QDir::isAbsolutePath(destinationPath) || destination.isDir() || !destination.dir().exists())
        return std::unexpected(DatasetExportError::unsafeDestination);

    DatasetExportManifest manifest;
    QByteArray lines;
    for (const DatasetEntry& e : entries) {
        auto line = encodeJson(toJson(e), JsonStyle::compact());
        if (!line)
            return std::unexpected(DatasetExportError::writeFailed);
        lines.append(*line);
        lines.append('\n');
        ++manifest.kindBreakdown[rawValue(e.kind)];
        ++manifest.languageBreakdown[rawValue(e.language)];
    }
    if (!AtomicFile::write(destinationPath, lines))
        return std::unexpected(DatasetExportError::writeFailed);
    manifest.exportID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    manifest.id = manifest.exportID;
    manifest.exportedAt = IsoDate::toString(m_store.now());
    manifest.entryCount = entries.size();
    manifest.allRedacted = true;
    manifest.approvalRecordID = approvalRecordID;
    manifest.destinationPath = destinationPath;
    m_store.recordExport(manifest);
    return manifest;
}

} // namespace oryn
