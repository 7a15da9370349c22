#include "Core/Engine/Collaboration/CollaborationModel.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

namespace {

// Optional values hash with their presence so absent and empty differ.
template <class T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    return value ? qHashMulti(seed, true, *value) : qHashMulti(seed, false);
}

} // namespace

size_t qHash(const CollaboratorIdentity& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.name, v.email, v.color, static_cast<int>(v.role), v.isOnline);
    return hashOptional(v.lastSeen, seed);
}

size_t qHash(const CollabReviewComment& v, size_t seed)
{
    seed = qHashMulti(seed, v.id, v.authorID, v.authorName, v.authorColor, v.text, v.createdAt);
    seed = hashOptional(v.frame, seed);
    seed = hashOptional(v.clipID, seed);
    seed = hashOptional(v.resolvedAt, seed);
    seed = hashOptional(v.resolvedBy, seed);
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
    return qHashRange(v.selectedClipIDs.cbegin(), v.selectedClipIDs.cend(), seed);
}

Json toJson(const QDateTime& time)
{
    return toJson(time.toUTC().toString(Qt::ISODateWithMs));
}

JsonStatus fromJson(const Json& j, QDateTime& out)
{
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::unexpected(jsonError(QStringLiteral("not an ISO-8601 date-time")));
    out = time.toUTC();
    return {};
}

Json toJson(const CollaboratorIdentity& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("name", v.name)
        .put("email", v.email)
        .put("color", v.color)
        .put("role", v.role)
        .put("isOnline", v.isOnline)
        .put("lastSeen", v.lastSeen)
        .take();
}

JsonStatus fromJson(const Json& j, CollaboratorIdentity& out)
{
    CollaboratorIdentity v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("name", v.name)
        .required("email", v.email)
        .required("color", v.color)
        .required("role", v.role)
        .required("isOnline", v.isOnline)
        .optional("lastSeen", v.lastSeen);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

Json toJson(const CollabReviewComment& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("authorID", v.authorID)
        .put("authorName", v.authorName)
        .put("authorColor", v.authorColor)
        .put("frame", v.frame)
        .put("clipID", v.clipID)
        .put("text", v.text)
        .put("resolvedAt", v.resolvedAt)
        .put("resolvedBy", v.resolvedBy)
        .put("replies", v.replies)
        .put("attachedTimecode", v.attachedTimecode)
        .put("createdAt", v.createdAt)
        .put("editedAt", v.editedAt)
        .take();
}

JsonStatus fromJson(const Json& j, CollabReviewComment& out)
{
    CollabReviewComment v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("authorID", v.authorID)
        .required("authorName", v.authorName)
        .required("authorColor", v.authorColor)
        .optional("frame", v.frame)
        .optional("clipID", v.clipID)
        .required("text", v.text)
        .optional("resolvedAt", v.resolvedAt)
        .optional("resolvedBy", v.resolvedBy)
        .required("replies", v.replies)
        .optional("attachedTimecode", v.attachedTimecode)
        .required("createdAt", v.createdAt)
        .optional("editedAt", v.editedAt);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

Json toJson(const ClosedFrameRange& v)
{
    Json array = Json::array();
    array.push_back(v.lowerBound);
    array.push_back(v.upperBound);
    return array;
}

JsonStatus fromJson(const Json& j, ClosedFrameRange& out)
{
    QList<qint64> bounds;
    if (auto status = fromJson(j, bounds); !status)
        return status;
    if (bounds.size() != 2)
        return std::unexpected(jsonError(QStringLiteral("expected the first and the last frame")));
    if (bounds[0] > bounds[1])
        return std::unexpected(jsonError(QStringLiteral("range runs backwards")));
    out = {bounds[0], bounds[1]};
    return {};
}

Json toJson(const ReviewLink& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("token", v.token)
        .put("projectID", v.projectID)
        .put("name", v.name)
        .put("expiresAt", v.expiresAt)
        .put("isPasswordProtected", v.isPasswordProtected)
        .put("passwordHash", v.passwordHash)
        .put("allowComments", v.allowComments)
        .put("allowDownload", v.allowDownload)
        .put("frameRange", v.frameRange)
        .put("createdAt", v.createdAt)
        .put("viewCount", v.viewCount)
        .put("approvalStatus", v.approvalStatus)
        .take();
}

JsonStatus fromJson(const Json& j, ReviewLink& out)
{
    ReviewLink v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("token", v.token)
        .required("projectID", v.projectID)
        .required("name", v.name)
        .optional("expiresAt", v.expiresAt)
        .required("isPasswordProtected", v.isPasswordProtected)
        .optional("passwordHash", v.passwordHash)
        .required("allowComments", v.allowComments)
        .required("allowDownload", v.allowDownload)
        .optional("frameRange", v.frameRange)
        .required("createdAt", v.createdAt)
        .required("viewCount", v.viewCount)
        .required("approvalStatus", v.approvalStatus);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

Json toJson(const CollaborationSession& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("projectID", v.projectID)
        .put("projectName", v.projectName)
        .put("participants", v.participants)
        .put("comments", v.comments)
        .put("reviewLinks", v.reviewLinks)
        .put("version", v.version)
        .put("lastModifiedAt", v.lastModifiedAt)
        .put("lastModifiedBy", v.lastModifiedBy)
        .put("pendingChanges", v.pendingChanges)
        .take();
}

JsonStatus fromJson(const Json& j, CollaborationSession& out)
{
    CollaborationSession v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("projectID", v.projectID)
        .required("projectName", v.projectName)
        .required("participants", v.participants)
        .required("comments", v.comments)
        .required("reviewLinks", v.reviewLinks)
        .required("version", v.version)
        .required("lastModifiedAt", v.lastModifiedAt)
        .required("lastModifiedBy", v.lastModifiedBy)
        .required("pendingChanges", v.pendingChanges);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

Json toJson(const CollabUser& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("displayName", v.displayName)
        .put("colorHex", v.colorHex)
        .put("avatarInitial", v.avatarInitial)
        .take();
}

JsonStatus fromJson(const Json& j, CollabUser& out)
{
    CollabUser v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("displayName", v.displayName)
        .required("colorHex", v.colorHex)
        .required("avatarInitial", v.avatarInitial);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

Json toJson(const CollabCursor& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("displayName", v.displayName)
        .put("colorHex", v.colorHex)
        .put("playheadFrame", v.playheadFrame)
        .put("selectedClipIDs", v.selectedClipIDs)
        .put("lastUpdatedISO8601", v.lastUpdatedISO8601)
        .take();
}

JsonStatus fromJson(const Json& j, CollabCursor& out)
{
    CollabCursor v;
    JsonObjectReader r(j);
    r.required("id", v.id)
        .required("displayName", v.displayName)
        .required("colorHex", v.colorHex)
        .required("playheadFrame", v.playheadFrame)
        .required("selectedClipIDs", v.selectedClipIDs)
        .required("lastUpdatedISO8601", v.lastUpdatedISO8601);
    if (!r.ok())
        return r.status();
    out = std::move(v);
    return {};
}

} // namespace oryn
