/*
 * Turns the collaboration records into hashes and JSON, and reads them back. For each record
 * stored as an object, a recordFields overload pairs JSON keys with members, and its toJson and
 * fromJson hand the record to RecordJson. Date-times and frame ranges have hand-written forms
 * instead, a text and a two-number array, because they are single values inside those records.
 * Readers return a JsonStatus, so a failure travels up as an error value. The hash functions chain
 * one seed through the same members that the defaulted equality compares, so a member added to a
 * record belongs in its hash and its field list too.
 */
#include "Core/Engine/Collaboration/CollaborationModel.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

// Optional values hash with their presence so absent and empty differ.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    // The flag is mixed in before the value, so a missing frame and frame 0 feed different input
    // to the hash. The returned seed already contains the one passed in, so callers chain calls by
    // assigning the result back.
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

// Covers presence as well as identity: a change of isOnline or lastSeen changes the hash. A copy
// used as a key in a hash container therefore stops matching once the person's live state moves
// on; use id as the key to follow one person.
size_t qHash(const CollaboratorIdentity& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.name, v.email, v.color, static_cast<int>(v.role), v.isOnline);
    return hashOptional(v.lastSeen, seed);
}

// Hashes the whole thread, not just the top comment. Two comments that differ only in a nested
// reply are unequal, and the recursion lets that difference reach the hash.
size_t qHash(const CollabReviewComment& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.authorID, v.authorName, v.authorColor, v.text, v.createdAt);
    seed = hashOptional(v.frame, seed);
    seed = hashOptional(v.clipID, seed);
    seed = hashOptional(v.resolvedAt, seed);
    seed = hashOptional(v.resolvedBy, seed);
    // Each reply starts from the seed left by the one before, so the order of replies counts, as
    // it does in list equality. The recursion ends at comments whose replies are empty.
    for (const auto& reply : v.replies)
        seed = qHash(reply, seed);
    seed = hashOptional(v.attachedTimecode, seed);
    return hashOptional(v.editedAt, seed);
}

size_t qHash(const ReviewLink& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.token, v.projectID, v.name, v.isPasswordProtected, v.allowComments, v.allowDownload,
                      v.createdAt, v.viewCount, static_cast<int>(v.approvalStatus));
    seed = hashOptional(v.expiresAt, seed);
    seed = hashOptional(v.passwordHash, seed);
    // The range is taken apart into its two bounds here, with the same leading presence flag that
    // hashOptional uses. A link without a range thus hashes differently from one limited to frames
    // 0 to 0.
    return v.frameRange ? qHashMulti(seed, true, v.frameRange->lowerBound, v.frameRange->upperBound)
                        : qHashMulti(seed, false);
}

size_t qHash(const CollabUser& v, size_t seed)
{
    return qHashMulti(seed, v.id, v.displayName, v.colorHex, v.avatarInitial);
}

size_t qHash(const CollabCursor& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.displayName, v.colorHex, v.playheadFrame, v.lastUpdatedISO8601);
    // qHashRange depends on order, which agrees with QList equality: the same clips selected in
    // another order make a different cursor value.
    return qHashRange(v.selectedClipIDs.cbegin(), v.selectedClipIDs.cend(), seed);
}

// Converts to UTC before formatting, so one moment gives one text whatever zone the value was held
// in: 10:30 at +01:00 is written as 09:30 with a "Z". An invalid time formats as empty text, which
// the reader below relies on.
Json toJson(const QDateTime& time)
{
    return toJson(time.toUTC().toString(Qt::ISODateWithMs));
}

// On an error `out` keeps its old value, since it is assigned only after the text has parsed.
JsonStatus fromJson(const Json& j, QDateTime& out)
{
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    // An unset time is written as empty text, and reads back unset.
    if (text.isEmpty()) {
        out = QDateTime();
        return {};
    }
    // Text with an offset or "Z" is read as that moment. Text with neither is taken as local time
    // by Qt, so its result depends on the machine's zone.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date-time")));
    // Normalised to UTC so that values read from differently zoned texts are held in one form.
    out = time.toUTC();
    return {};
}

// The strings are the JSON keys and the member pointers say where the values live. Renaming a
// member leaves the JSON form alone, while changing a string changes it and breaks the match with
// data written under the old key.
constexpr auto recordFields(std::type_identity<CollaboratorIdentity>)
{
    using R = CollaboratorIdentity;
    return std::tuple{field("id", &R::id),
                      field("name", &R::name),
                      field("email", &R::email),
                      field("color", &R::color),
                      field("role", &R::role),
                      field("isOnline", &R::isOnline),
                      field("lastSeen", &R::lastSeen)};
}

Json toJson(const CollaboratorIdentity& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CollaboratorIdentity& out)
{
    return RecordJson::read(j, out);
}

// The replies field holds the record's own type, so reading or writing one comment comes back
// through this list for each nested reply.
constexpr auto recordFields(std::type_identity<CollabReviewComment>)
{
    using R = CollabReviewComment;
    return std::tuple{field("id", &R::id),
                      field("authorID", &R::authorID),
                      field("authorName", &R::authorName),
                      field("authorColor", &R::authorColor),
                      field("frame", &R::frame),
                      field("clipID", &R::clipID),
                      field("text", &R::text),
                      field("resolvedAt", &R::resolvedAt),
                      field("resolvedBy", &R::resolvedBy),
                      field("replies", &R::replies),
                      field("attachedTimecode", &R::attachedTimecode),
                      field("createdAt", &R::createdAt),
                      field("editedAt", &R::editedAt)};
}

Json toJson(const CollabReviewComment& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CollabReviewComment& out)
{
    return RecordJson::read(j, out);
}

// Written as [first, last], with both frames inside the range: frames 10 to 20 become [10, 20].
// The reader depends on this order.
Json toJson(const ClosedFrameRange& v)
{
    Json array = Json::array();
    array.push_back(v.lowerBound);
    array.push_back(v.upperBound);
    return array;
}

// Reads the pair into a temporary list and checks it before touching `out`, so a rejected range
// leaves the caller's value as it was.
JsonStatus fromJson(const Json& j, ClosedFrameRange& out)
{
    QList<qint64> bounds;
    if (auto status = fromJson(j, bounds); !status)
        return status;
    // The count must be checked before the bounds are indexed; an empty or one-element array would
    // otherwise be read past its end.
    if (bounds.size() != 2)
        return std::unexpected(jsonError(QStringLiteral("expected the first and the last frame")));
    // Equal bounds pass, as a range of one frame: [120, 120] is accepted and [120, 100] is
    // refused.
    if (bounds[0] > bounds[1])
        return std::unexpected(jsonError(QStringLiteral("range runs backwards")));
    out = {bounds[0], bounds[1]};
    return {};
}

constexpr auto recordFields(std::type_identity<ReviewLink>)
{
    using R = ReviewLink;
    return std::tuple{field("id", &R::id),
                      field("token", &R::token),
                      field("projectID", &R::projectID),
                      field("name", &R::name),
                      field("expiresAt", &R::expiresAt),
                      field("isPasswordProtected", &R::isPasswordProtected),
                      field("passwordHash", &R::passwordHash),
                      field("allowComments", &R::allowComments),
                      field("allowDownload", &R::allowDownload),
                      field("frameRange", &R::frameRange),
                      field("createdAt", &R::createdAt),
                      field("viewCount", &R::viewCount),
                      field("approvalStatus", &R::approvalStatus)};
}

Json toJson(const ReviewLink& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ReviewLink& out)
{
    return RecordJson::read(j, out);
}

// Nests the other records: participants, comments and links are each written through their own
// overloads, so a change to one of those field lists also changes the JSON of a session.
constexpr auto recordFields(std::type_identity<CollaborationSession>)
{
    using R = CollaborationSession;
    return std::tuple{field("id", &R::id),
                      field("projectID", &R::projectID),
                      field("projectName", &R::projectName),
                      field("participants", &R::participants),
                      field("comments", &R::comments),
                      field("reviewLinks", &R::reviewLinks),
                      field("version", &R::version),
                      field("lastModifiedAt", &R::lastModifiedAt),
                      field("lastModifiedBy", &R::lastModifiedBy),
                      field("pendingChanges", &R::pendingChanges)};
}

Json toJson(const CollaborationSession& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CollaborationSession& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<CollabUser>)
{
    using R = CollabUser;
    return std::tuple{field("id", &R::id), field("displayName", &R::displayName), field("colorHex", &R::colorHex),
                      field("avatarInitial", &R::avatarInitial)};
}

Json toJson(const CollabUser& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CollabUser& out)
{
    return RecordJson::read(j, out);
}

// The update time is a plain string here, so it passes through unchanged, without the UTC
// conversion and validation that QDateTime members get.
constexpr auto recordFields(std::type_identity<CollabCursor>)
{
    using R = CollabCursor;
    return std::tuple{field("id", &R::id),
                      field("displayName", &R::displayName),
                      field("colorHex", &R::colorHex),
                      field("playheadFrame", &R::playheadFrame),
                      field("selectedClipIDs", &R::selectedClipIDs),
                      field("lastUpdatedISO8601", &R::lastUpdatedISO8601)};
}

Json toJson(const CollabCursor& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, CollabCursor& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
