#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The descriptive record of a production, kept with the project in its sidecar
/// "project-info.json".
///
/// JSON: one key per field; every key but "dueDate" is required (a missing key or
/// a value of the wrong type fails the record); an absent `dueDate` is left out and
/// reads back from a missing key or null; dates are seconds since 2001-01-01 UTC.
struct ProjectMetadata {
    QString title;
    QString subtitle;
    QString description;
    QString director;
    QString editor;
    QString producer;
    QString cinematographer;
    QString client;
    QList<QString> tags;
    QString genre;
    QString language = QStringLiteral("en");
    QString copyright;
    QString deliveryFormat = QStringLiteral("H.264 1080p");
    QString targetPlatform = QStringLiteral("YouTube");
    QDateTime createdDate = QDateTime::currentDateTimeUtc();
    std::optional<QDateTime> dueDate;
    QString version = QStringLiteral("1.0");
    QString notes;

    bool operator==(const ProjectMetadata&) const = default;

    /// The tags joined by ", ".
    QString tagString() const;
    /// Splits at every ",", trims blanks and tabs (not line breaks) from each piece
    /// and keeps the pieces that are not empty, in order.
    void setTagString(const QString& text);

    static constexpr auto fields()
    {
        return std::tuple{field("title", &ProjectMetadata::title),
                          field("subtitle", &ProjectMetadata::subtitle),
                          field("description", &ProjectMetadata::description),
                          field("director", &ProjectMetadata::director),
                          field("editor", &ProjectMetadata::editor),
                          field("producer", &ProjectMetadata::producer),
                          field("cinematographer", &ProjectMetadata::cinematographer),
                          field("client", &ProjectMetadata::client),
                          field("tags", &ProjectMetadata::tags),
                          field("genre", &ProjectMetadata::genre),
                          field("language", &ProjectMetadata::language),
                          field("copyright", &ProjectMetadata::copyright),
                          field("deliveryFormat", &ProjectMetadata::deliveryFormat),
                          field("targetPlatform", &ProjectMetadata::targetPlatform),
                          fieldAs<ReferenceDateSeconds>("createdDate", &ProjectMetadata::createdDate),
                          field("version", &ProjectMetadata::version),
                          field("notes", &ProjectMetadata::notes),
                          fieldAs<ReferenceDateSeconds>("dueDate", &ProjectMetadata::dueDate)};
    }
};

Json toJson(const ProjectMetadata& metadata);
JsonStatus fromJson(const Json& j, ProjectMetadata& out);

} // namespace oryn
