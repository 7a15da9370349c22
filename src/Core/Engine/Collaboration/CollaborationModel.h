/*
 * Declares the records for collaborators, review comments, review links, sessions, conflicts and
 * live cursors, with free functions that hash them and convert them to and from JSON. A session
 * contains the collaborator, comment and link records by value, so copying it gives an independent
 * value. std::optional marks what may be absent, while plain members start from the defaults given
 * here. The functions sit in the records' own namespace, where argument-dependent lookup finds
 * them for Qt containers and generic code.
 */
#pragma once

// The vocabulary of shared review and live collaboration, as plain values. No
// component creates or changes these records yet; what is fixed here is their
// shape, their texts, equality and the JSON form. Times are written as ISO-8601
// UTC text with milliseconds ("2026-03-01T09:30:00.250Z").

#include "Core/Models/Timeline/ClosedFrameRange.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace oryn {

// Hashing uses the enumerator's number, so reordering changes hash values but not equality.
enum class CollaboratorRole { owner, editor, reviewer, viewer };
template <>
struct EnumTraits<CollaboratorRole> {
    // The array size is written out by hand. A new enumerator needs its own row and a larger size;
    // rows beyond the size do not compile.
    static constexpr std::array<EnumCase<CollaboratorRole>, 4> cases{{
        {CollaboratorRole::owner, "Owner"},
        {CollaboratorRole::editor, "Editor"},
        {CollaboratorRole::reviewer, "Reviewer"},
        {CollaboratorRole::viewer, "Viewer"},
    }};
};

enum class ReviewApprovalStatus { pending, approved, needsChanges, rejected };
template <>
struct EnumTraits<ReviewApprovalStatus> {
    static constexpr std::array<EnumCase<ReviewApprovalStatus>, 4> cases{{
        {ReviewApprovalStatus::pending, "Pending Review"},
        {ReviewApprovalStatus::approved, "Approved"},
        {ReviewApprovalStatus::needsChanges, "Needs Changes"},
        {ReviewApprovalStatus::rejected, "Rejected"},
    }};
};

/// Named strategies; not serialised.
enum class ConflictResolutionStrategy { lastWriteWins, authoritative, merge };
template <>
struct EnumTraits<ConflictResolutionStrategy> {
    static constexpr std::array<EnumCase<ConflictResolutionStrategy>, 3> cases{{
        {ConflictResolutionStrategy::lastWriteWins, "Last Write Wins"},
        {ConflictResolutionStrategy::authoritative, "Owner Authoritative"},
        {ConflictResolutionStrategy::merge, "Semantic Merge"},
    }};
};

// Starts with the least access, viewer and offline, so code that builds one must grant a higher
// role explicitly.
struct CollaboratorIdentity {
    QString id;
    QString name;
    QString email;
    QString color;
    CollaboratorRole role = CollaboratorRole::viewer;
    bool isOnline = false;
    std::optional<QDateTime> lastSeen;
    // Compares every member, so the same person seen online and then offline gives two unequal
    // values. Compare id to ask whether two records mean the same person.
    bool operator==(const CollaboratorIdentity&) const = default;
};

/// A review comment; replies nest to any depth.
struct CollabReviewComment {
    QString id;
    QString authorID;
    QString authorName;
    QString authorColor;
    // Frame, clip and timecode are independent optionals: a comment may carry any mix of them, or
    // none. Test for presence rather than for zero, because 0 is a possible frame.
    std::optional<qint64> frame;
    std::optional<QString> clipID;
    QString text;
    std::optional<QDateTime> resolvedAt;
    std::optional<QString> resolvedBy;
    // QList can hold the still incomplete type because it keeps its elements on the heap; a direct
    // or optional member of the same type would not compile.
    QList<CollabReviewComment> replies;
    std::optional<QString> attachedTimecode;
    QDateTime createdAt;
    std::optional<QDateTime> editedAt;
    bool operator==(const CollabReviewComment&) const = default;
};

// Comments and downloads start out disallowed and approval starts as pending, so a default link
// grants neither permission.
struct ReviewLink {
    QString id;
    QString token;
    QString projectID;
    QString name;
    std::optional<QDateTime> expiresAt;
    // Stored separately from passwordHash, and neither is derived from the other; code that
    // changes one has to keep the other in step.
    bool isPasswordProtected = false;
    std::optional<QString> passwordHash;
    bool allowComments = false;
    bool allowDownload = false;
    // No value means that no range is set, which is different from a range of 0 to 0.
    std::optional<ClosedFrameRange> frameRange;
    QDateTime createdAt;
    qint64 viewCount = 0;
    ReviewApprovalStatus approvalStatus = ReviewApprovalStatus::pending;
    bool operator==(const ReviewLink&) const = default;
};

/// The shared review record of one project. Identity is `id`; no equality.
struct CollaborationSession {
    QString id;
    QString projectID;
    QString projectName;
    QList<CollaboratorIdentity> participants;
    QList<CollabReviewComment> comments;
    QList<ReviewLink> reviewLinks;
    // Plain stored numbers: nothing in the record raises version or pendingChanges when the lists
    // change, so whoever edits a session sets them too.
    qint64 version = 0;
    QDateTime lastModifiedAt;
    QString lastModifiedBy;
    qint64 pendingChanges = 0;
};

/// One conflict between a local and a remote change; not serialised.
struct ConflictEvent {
    // A QUuid, unlike the text ids of the other records; it is null until the creator assigns one.
    QUuid id;
    QString clipID;
    QString conflictType;
    QString localVersion;
    QString remoteVersion;
    // Empty while no strategy has been recorded for this conflict.
    std::optional<ConflictResolutionStrategy> resolution;
};

struct CollabUser {
    QString id;
    QString displayName;
    QString colorHex;
    QString avatarInitial;
    bool operator==(const CollabUser&) const = default;
};

struct CollabCursor {
    QString id;
    QString displayName;
    QString colorHex;
    qint64 playheadFrame = 0;
    QList<QString> selectedClipIDs;
    // Compared as text, so two spellings of the same moment, one with "Z" and one with an offset,
    // make cursors unequal.
    QString lastUpdatedISO8601;
    bool operator==(const CollabCursor&) const = default;
};

// The default seed lets these be called directly, while QHash and QSet pass their own. Equal
// values must keep giving equal hashes, or lookups in those containers miss.
size_t qHash(const CollaboratorIdentity& value, size_t seed = 0);
size_t qHash(const CollabReviewComment& value, size_t seed = 0);
size_t qHash(const ReviewLink& value, size_t seed = 0);
size_t qHash(const CollabUser& value, size_t seed = 0);
size_t qHash(const CollabCursor& value, size_t seed = 0);

Json toJson(const QDateTime& time);
JsonStatus fromJson(const Json& j, QDateTime& out);
Json toJson(const CollaboratorIdentity& value);
JsonStatus fromJson(const Json& j, CollaboratorIdentity& out);
Json toJson(const CollabReviewComment& value);
JsonStatus fromJson(const Json& j, CollabReviewComment& out);
Json toJson(const ClosedFrameRange& value);
JsonStatus fromJson(const Json& j, ClosedFrameRange& out);
Json toJson(const ReviewLink& value);
JsonStatus fromJson(const Json& j, ReviewLink& out);
Json toJson(const CollaborationSession& value);
JsonStatus fromJson(const Json& j, CollaborationSession& out);
Json toJson(const CollabUser& value);
JsonStatus fromJson(const Json& j, CollabUser& out);
Json toJson(const CollabCursor& value);
JsonStatus fromJson(const Json& j, CollabCursor& out);

} // namespace oryn
