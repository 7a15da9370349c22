/*
 * Describes one entry of the publishing queue: the platform, the texts, who may see the video, how
 * it is exported and how far it has come. The visibility and status enums pair each case with a
 * label, and the record's fields() list gives the JSON keys. The record only holds state; moving a
 * target from one status to the next is left to the code that uses it.
 */
#pragma once

#include "Core/Models/Export/SocialPlatform.h"
#include "Core/Models/Publish/QueueExportPreset.h"
#include "Platform/Foundation/IsoDateMilliseconds.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace oryn {

// `public_` and `private_` end in an underscore because the bare words are C++ keywords; their
// labels, "Public" and "Private", do not.
enum class QueueVideoVisibility { public_, unlisted, private_, scheduled };
template <>
struct EnumTraits<QueueVideoVisibility> {
    static constexpr std::array<EnumCase<QueueVideoVisibility>, 4> cases{{
        {QueueVideoVisibility::public_, "Public"},
        {QueueVideoVisibility::unlisted, "Unlisted"},
        {QueueVideoVisibility::private_, "Private"},
        {QueueVideoVisibility::scheduled, "Scheduled"},
    }};
};

// A separate list from PublishResultStatus: this one has `draft` and `exporting`, which come
// before any upload, and has no `processing`. Convert between them case by case, never by integer
// value.
enum class QueuePublishStatus { draft, queued, exporting, uploading, live, failed };
template <>
struct EnumTraits<QueuePublishStatus> {
    static constexpr std::array<EnumCase<QueuePublishStatus>, 6> cases{{
        {QueuePublishStatus::draft, "Draft"},
        {QueuePublishStatus::queued, "Queued"},
        {QueuePublishStatus::exporting, "Exporting"},
        {QueuePublishStatus::uploading, "Uploading"},
        {QueuePublishStatus::live, "Live"},
        {QueuePublishStatus::failed, "Failed"},
    }};
};

/// One upload target of the publishing queue. JSON keys are the field names;
/// the optionals are left out when absent; `statusMessage` says why a target
/// failed, what it waits for, or where it went live; `packID` names the
/// publishing pack whose approval its upload waits for.
struct QueuePublishTarget {
    QString id;
    SocialPlatform platform = SocialPlatform::youtube;
    QString title = QStringLiteral("My Video");
    QString description;
    QStringList tags;
    QueueVideoVisibility visibility = QueueVideoVisibility::public_;
    // Independent of `visibility`: choosing `scheduled` does not set a date, and a date can remain
    // after the visibility changes. Check both before acting on a schedule.
    std::optional<QDateTime> scheduledDate;
    // Width and height are separate optionals, so one can be set without the other; code that
    // wants a custom size has to test both.
    std::optional<qint64> customWidth;
    std::optional<qint64> customHeight;
    QueueExportPreset exportPreset = QueueExportPreset::h264_1080p;
    QueuePublishStatus status = QueuePublishStatus::draft;
    std::optional<QString> statusMessage;
    std::optional<QString> packID;

    bool operator==(const QueuePublishTarget&) const = default;

    /// The schedule date is ISO-8601 text with milliseconds, written last.
    static constexpr auto fields()
    {
        using T = QueuePublishTarget;
        // This order differs from the declaration order, where `scheduledDate` follows
        // `visibility`. Entries pair a key with a member pointer, so the difference cannot mix up
        // values.
        return std::tuple{field("id", &T::id),
                          field("platform", &T::platform),
                          field("title", &T::title),
                          field("description", &T::description),
                          field("tags", &T::tags),
                          field("visibility", &T::visibility),
                          field("customWidth", &T::customWidth),
                          field("customHeight", &T::customHeight),
                          field("exportPreset", &T::exportPreset),
                          field("status", &T::status),
                          field("statusMessage", &T::statusMessage),
                          field("packID", &T::packID),
                          fieldAs<IsoDateMilliseconds>("scheduledDate", &T::scheduledDate)};
    }
};

Json toJson(const QueuePublishTarget& target);
JsonStatus fromJson(const Json& j, QueuePublishTarget& out);

} // namespace oryn
