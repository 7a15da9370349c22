/*
 * Describes one publish: the target it was made for, its progress and the addresses it led to. A
 * result holds its own copy of the target, so later edits to another PublishTarget do not change
 * it.
 */
#pragma once

#include "Core/Models/Publish/PublishTarget.h"

namespace oryn {

enum class PublishResultStatus { queued, uploading, processing, live, failed };
template <>
struct EnumTraits<PublishResultStatus> {
    static constexpr std::array<EnumCase<PublishResultStatus>, 5> cases{{
        {PublishResultStatus::queued, "queued"},
        {PublishResultStatus::uploading, "uploading"},
        {PublishResultStatus::processing, "processing"},
        {PublishResultStatus::live, "live"},
        {PublishResultStatus::failed, "failed"},
    }};
};

/// One publish and where it stands. URLs are kept as their text.
struct PublishResult {
    QString id;
    PublishTarget target;
    // Nothing in the record ties the addresses to `status`, so test the optional itself before
    // use, even when the status is `live`.
    std::optional<QString> publishedURL;
    std::optional<QString> thumbnailURL;
    // Kept as text and compared as text: the same moment written once with "Z" and once with
    // "+00:00" makes two results unequal.
    QString statusISO8601;
    PublishResultStatus status = PublishResultStatus::queued;

    bool operator==(const PublishResult&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &PublishResult::id),
                          field("target", &PublishResult::target),
                          field("publishedURL", &PublishResult::publishedURL),
                          field("thumbnailURL", &PublishResult::thumbnailURL),
                          field("statusISO8601", &PublishResult::statusISO8601),
                          field("status", &PublishResult::status)};
    }
};

Json toJson(const PublishResult& result);
JsonStatus fromJson(const Json& j, PublishResult& out);

} // namespace oryn
