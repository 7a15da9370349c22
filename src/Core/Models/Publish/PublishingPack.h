/*
 * Holds the texts written for a video, one asset per platform, gathered in a pack that carries
 * their approval state. Both records compare by value and list their JSON keys in fields(). The
 * pack's two dates go through ReferenceDateSeconds, while the other members use the plain field()
 * form.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/ReferenceDateSeconds.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <array>
#include <optional>

namespace oryn {

/// The platforms a publishing pack writes texts for (its own list, apart from the queue's).
enum class PublishPlatform { youtube, youtubeShort, instagram, instagramFeed, tiktok, linkedin, xTwitter };
template <>
struct EnumTraits<PublishPlatform> {
    // The texts are display names, not enumerator names: `instagram` is paired with "Instagram
    // Reels", and the feed has a case of its own. Code that matches on text must use these exact
    // spellings.
    static constexpr std::array<EnumCase<PublishPlatform>, 7> cases{{
        {PublishPlatform::youtube, "YouTube"},
        {PublishPlatform::youtubeShort, "YouTube Shorts"},
        {PublishPlatform::instagram, "Instagram Reels"},
        {PublishPlatform::instagramFeed, "Instagram Feed"},
        {PublishPlatform::tiktok, "TikTok"},
        {PublishPlatform::linkedin, "LinkedIn"},
        {PublishPlatform::xTwitter, "X (Twitter)"},
    }};
};

// A new pack starts as `draft`. Nothing here enforces the order of the states, so the code that
// changes them has to.
enum class PublishingPackStatus { draft, pendingApproval, approved };
template <>
struct EnumTraits<PublishingPackStatus> {
    static constexpr std::array<EnumCase<PublishingPackStatus>, 3> cases{{
        {PublishingPackStatus::draft, "Draft"},
        {PublishingPackStatus::pendingApproval, "Pending Approval"},
        {PublishingPackStatus::approved, "Approved"},
    }};
};

/// The texts that go with a video on one platform. Every key is required.
struct PublishingAsset {
    QString id;
    PublishPlatform platform = PublishPlatform::youtube;
    QString title;
    QString description;
    QStringList tags;
    QString caption;
    QString pinnedComment;
    QString thumbnailText;
    QStringList ctaSuggestions;

    bool operator==(const PublishingAsset&) const = default;
    // The key is written apart from the member pointer, so renaming a member in C++ need not
    // change the JSON. Changing the string does: texts saved under the old key would no longer be
    // found.
    static constexpr auto fields()
    {
        using A = PublishingAsset;
        return std::tuple{field("id", &A::id),
                          field("platform", &A::platform),
                          field("title", &A::title),
                          field("description", &A::description),
                          field("tags", &A::tags),
                          field("caption", &A::caption),
                          field("pinnedComment", &A::pinnedComment),
                          field("thumbnailText", &A::thumbnailText),
                          field("ctaSuggestions", &A::ctaSuggestions)};
    }
};

/// One project's texts for every platform it goes to, with its approval state.
/// Dates are seconds since 2001-01-01 UTC; the two optionals are left out when absent.
struct PublishingPack {
    QString id;
    QString projectName;
    // A plain list with no check for duplicates: two assets for the same platform can stand side
    // by side, so a search by platform may match more than one.
    QList<PublishingAsset> assets;
    // This id, `status` and `approvedAt` are independent members. Setting the status to `approved`
    // does not fill the other two, so code that approves a pack or withdraws approval must update
    // all three together.
    std::optional<QString> approvalRecordID;
    PublishingPackStatus status = PublishingPackStatus::draft;
    QDateTime generatedAt;
    std::optional<QDateTime> approvedAt;

    bool operator==(const PublishingPack&) const = default;

    static constexpr auto fields()
    {
        using P = PublishingPack;
        // The dates need fieldAs because they are stored as a number of seconds and not in a
        // QDateTime's own form. For example, one minute after the reference date is 60.
        return std::tuple{field("id", &P::id),
                          field("projectName", &P::projectName),
                          field("assets", &P::assets),
                          field("approvalRecordID", &P::approvalRecordID),
                          field("status", &P::status),
                          fieldAs<ReferenceDateSeconds>("generatedAt", &P::generatedAt),
                          fieldAs<ReferenceDateSeconds>("approvedAt", &P::approvedAt)};
    }
};

Json toJson(const PublishingAsset& asset);
JsonStatus fromJson(const Json& j, PublishingAsset& out);
size_t qHash(const PublishingAsset& asset, size_t seed = 0);
Json toJson(const PublishingPack& pack);
JsonStatus fromJson(const Json& j, PublishingPack& out);

} // namespace oryn
