#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

namespace oryn {

struct ExportDestination;

/// A user's named pointer at a catalogue destination, with the output-name
/// template that was in force when it was saved.
struct UserExportPreset {
    QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    QString name;
    QString destinationID;
    QString outputTemplate;
    QDateTime createdAt = QDateTime::currentDateTimeUtc();

    /// The catalogue entry with `destinationID`, else the first one ("youtube4k").
    ExportDestination resolvedDestination() const;

    bool operator==(const UserExportPreset&) const = default;

    /// Stored fields, all required; `createdAt` as seconds since 2001-01-01 UTC.
    static constexpr auto fields()
    {
        return std::tuple{field("id", &UserExportPreset::id), field("name", &UserExportPreset::name),
                          field("destinationID", &UserExportPreset::destinationID),
                          field("outputTemplate", &UserExportPreset::outputTemplate),
                          fieldAs<ReferenceDateSeconds>("createdAt", &UserExportPreset::createdAt)};
    }
};

/// The fields() in order.
Json toJson(const UserExportPreset& preset);
/// All five keys are required; others are ignored.
JsonStatus fromJson(const Json& j, UserExportPreset& out);

} // namespace oryn
