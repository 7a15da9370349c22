/*
 * Describes a finished export as a plain record that DatasetStore appends to its history and
 * stores as JSON through fields().
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

namespace oryn {

/// The record of one applied export: what was written, where, under which approval.
struct DatasetExportManifest {
    QString id;
    QString exportID;
    QString exportedAt;
    qint64 entryCount = 0;
    // Counts keyed by text. QMap keeps its keys sorted, so iterating gives the same order however
    // the counts were inserted.
    QMap<QString, qint64> kindBreakdown;
    QMap<QString, qint64> languageBreakdown;
    bool allRedacted = true;
    // DatasetStore::usesApproval() searches the recorded manifests for this value, which is how an
    // approval is found to have been used already.
    QString approvalRecordID;
    QString destinationPath;

    bool operator==(const DatasetExportManifest&) const = default;

    // These strings are the stored keys; renaming one means manifests written earlier no longer
    // match it.
    static constexpr auto fields()
    {
        using R = DatasetExportManifest;
        return std::tuple{field("id", &R::id),
                          field("exportID", &R::exportID),
                          field("exportedAt", &R::exportedAt),
                          field("entryCount", &R::entryCount),
                          field("kindBreakdown", &R::kindBreakdown),
                          field("languageBreakdown", &R::languageBreakdown),
                          field("allRedacted", &R::allRedacted),
                          field("approvalRecordID", &R::approvalRecordID),
                          field("destinationPath", &R::destinationPath)};
    }
};

Json toJson(const DatasetExportManifest& manifest);
JsonStatus fromJson(const Json& j, DatasetExportManifest& out);

} // namespace oryn
