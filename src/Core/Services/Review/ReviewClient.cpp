/*
 * Turns changes to review comments into HTTP requests and the service's replies into pages,
 * outcomes or plain-text messages. Both calls build their address with `endpoint()`, hand the
 * request to `ServiceCaller`, and finish in a callback that checks transport, then status, then
 * the JSON body, stopping at the first that fails. Comments from either call go through
 * `readComment()`, so the same limits hold for both. The client remembers nothing about comments:
 * versions and base revisions come in with each call.
 */
#include "Core/Services/Review/ReviewClient.h"

#include "Core/Services/ServiceCaller.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/UrlHelpers.h"

#include <QUrlQuery>

namespace oryn {

namespace {

// Text sizes count UTF-16 units, as `QString::size()` does, not bytes. `kMaxName` also bounds ids
// and the timecode text, and `kMaxComments` bounds the list of deleted ids too.
constexpr qsizetype kMaxText = 20'000;
constexpr qsizetype kMaxName = 500;
constexpr qsizetype kMaxReplies = 5'000;
constexpr qsizetype kMaxComments = 20'000;

QString unreadable()
{
    return QStringLiteral("The review service sent a reply this editor cannot read.");
}

QString transportMessage(const NetError& error)
{
    switch (error.kind) {
    case NetErrorKind::timeout: return QStringLiteral("The review service did not answer in time.");
    case NetErrorKind::tooLarge: return QStringLiteral("The review service sent a reply that is too large.");
    case NetErrorKind::cancelled: return QStringLiteral("The request to the review service was cancelled.");
    default: return QStringLiteral("The review service could not be reached: %1").arg(error.message);
    }
}

/// A message for a reply outside the expected statuses.
QString statusMessage(int status)
{
    // When the caller has a token source, a 401 gets here only after `ServiceCaller` has tried
    // once more with a fresh token.
    if (status == 401 || status == 403)
        return QStringLiteral("The review service did not accept your sign-in.");
    if (status >= 500)
        return QStringLiteral("The review service failed (HTTP %1).").arg(status);
    return QStringLiteral("The review service refused the change (HTTP %1).").arg(status);
}

// Nothing is cut to fit: one reply that is too long refuses the whole comment. A negative revision
// is refused as well.
bool withinLimits(const ReviewComment& c)
{
    if (c.text.size() > kMaxText || c.author.size() > kMaxName || c.timecodeString.size() > kMaxName
        || c.id.size() > kMaxName || c.timelineID.size() > kMaxName || c.replies.size() > kMaxReplies || c.revision < 0)
        return false;
    return std::all_of(c.replies.cbegin(), c.replies.cend(), [](const ReviewCommentReply& r) {
        return r.text.size() <= kMaxText && r.author.size() <= kMaxName && r.id.size() <= kMaxName;
    });
}

// An entity tag is a quoted string in HTTP, so the quotes are part of the value: revision 7 gives
// "7", quotes included.
QByteArray ifMatch(qint64 revision)
{
    return '"' + QByteArray::number(revision) + '"';
}

} // namespace

ReviewClient::ReviewClient(ServiceCaller& caller, std::function<QUrl()> baseURL, QObject* parent)
    : QObject(parent)
    , m_caller(caller)
    , m_baseURL(std::move(baseURL))
{
}

ReviewClient::~ReviewClient() = default;

// Static, so the reply callbacks can use it without holding the client. The id must not be empty,
// since later changes name the comment by it.
std::expected<ReviewComment, QString> ReviewClient::readComment(const Json& j)
{
    ReviewComment comment;
    if (!fromJson(j, comment) || comment.id.isEmpty() || !withinLimits(comment))
        return std::unexpected(unreadable());
    return comment;
}

QUrl ReviewClient::endpoint(const QString& path, const QString& projectID, const QString& commentID,
                            std::optional<qint64> since) const
{
    // The base URL is asked for on each request, so a changed address takes effect from the next
    // call.
    QUrl url = appendingPathComponent(m_baseURL(), path);
    QUrlQuery query;
    // `QUrlQuery` expects values already percent-encoded. Without this an id such as "a&b" would
    // end the value at "a"; encoded it travels as "a%26b".
    query.addQueryItem(QStringLiteral("project"), QString::fromLatin1(QUrl::toPercentEncoding(projectID)));
    if (!commentID.isEmpty())
        query.addQueryItem(QStringLiteral("comment"), QString::fromLatin1(QUrl::toPercentEncoding(commentID)));
    // Tests whether a version was given, not its value, so version 0 is still sent as "since=0".
    if (since)
        query.addQueryItem(QStringLiteral("since"), QString::number(*since));
    url.setQuery(query);
    return url;
}

// Gives `done` a whole page or a message, never part of a page. The new version therefore reaches
// the caller only together with all the changes that belong to it, and after a failure the same
// `sinceVersion` can be asked for again.
void ReviewClient::fetchChanges(const QString& projectID, qint64 sinceVersion, std::function<void(ChangesResult)> done)
{
    HttpRequest request;
    request.url = endpoint(QStringLiteral("review/v1/changes"), projectID, {}, sinceVersion);
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    request.setHeader("Accept", "application/json");
    // Passing `this` as the context means `done` is not called once the client has been destroyed.
    m_caller.send(request, this, [done = std::move(done)](const HttpResult& result) {
        if (!result)
            return done(std::unexpected(transportMessage(result.error())));
        if (result->status != 200)
            return done(std::unexpected(statusMessage(result->status)));
        const auto tree = ServiceCaller::replyObject(result->body);
        if (!tree)
            return done(std::unexpected(unreadable()));
        ReviewChangesPage page;
        JsonObjectReader reader(*tree);
        reader.required("version", page.version);
        if (!reader.ok() || page.version < 0)
            return done(std::unexpected(unreadable()));
        const Json* comments = reader.find("comments");
        if (!comments || !comments->is_array() || comments->size() > size_t(kMaxComments))
            return done(std::unexpected(unreadable()));
        for (const Json& entry : *comments) {
            auto comment = readComment(entry);
            // One unreadable comment fails the page. Skipping it would hand out a version that
            // claims the comment had been seen.
            if (!comment)
                return done(std::unexpected(comment.error()));
            page.comments.append(std::move(*comment));
        }
        // The deleted ids may be absent, which leaves the list empty; when present they must read
        // as strings and keep to the limit.
        if (const Json* deleted = reader.find("deletedIDs")) {
            QList<QString> ids;
            if (!fromJson(*deleted, ids) || ids.size() > kMaxComments)
                return done(std::unexpected(unreadable()));
            page.deletedIDs = ids;
        }
        done(std::move(page));
    });
}

// Sends one change and reports one outcome. The kind picks the method, the address and the body;
// the reply is then sorted by status before its body is read, because not every status carries a
// comment.
void ReviewClient::push(const QString& projectID, const ReviewCommentChange& change,
                        std::function<void(ReviewPushOutcome)> done)
{
    HttpRequest request;
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    request.setHeader("Accept", "application/json");
    request.setHeader("Content-Type", "application/json");
    // `ServiceCaller` resends this same request after a server error, so the key stays the same
    // across its attempts.
    request.setHeader("Idempotency-Key", change.id.toUtf8());
    Json body = Json::object();
    switch (change.kind) {
    case ReviewChangeKind::create:
        request.method = "POST";
        request.url = endpoint(QStringLiteral("review/v1/comments"), projectID);
        body = change.comment ? toJson(*change.comment) : Json::object();
        break;
    case ReviewChangeKind::reply:
        request.method = "POST";
        request.url = endpoint(QStringLiteral("review/v1/replies"), projectID, change.commentID);
        body = change.reply ? toJson(*change.reply) : Json::object();
        break;
    case ReviewChangeKind::edit:
    case ReviewChangeKind::resolve:
    case ReviewChangeKind::reopen:
        request.method = "PATCH";
        request.url = endpoint(QStringLiteral("review/v1/comment"), projectID, change.commentID);
        // Ties the change to the revision it was made on, so that a comment changed meanwhile is
        // answered with 412 instead of being overwritten.
        request.setHeader("If-Match", ifMatch(change.baseRevision));
        if (change.kind == ReviewChangeKind::edit)
            body["text"] = change.text.value_or(QString()).toStdString();
        else
            body["isResolved"] = change.kind == ReviewChangeKind::resolve;
        break;
    case ReviewChangeKind::remove:
        request.method = "DELETE";
        request.url = endpoint(QStringLiteral("review/v1/comment"), projectID, change.commentID);
        request.setHeader("If-Match", ifMatch(change.baseRevision));
        break;
    }
    // A delete goes out without a body.
    if (change.kind != ReviewChangeKind::remove) {
        auto encoded = encodeJson(body);
        if (!encoded)
            return done(
                {ReviewPushOutcome::Status::failed, std::nullopt, QStringLiteral("The change could not be encoded.")});
        request.body = std::move(*encoded);
    }
    // Kept by value because `change` is only a reference and may be gone when the reply arrives.
    const bool isDelete = change.kind == ReviewChangeKind::remove;
    m_caller.send(request, this, [done = std::move(done), isDelete](const HttpResult& result) {
        using Status = ReviewPushOutcome::Status;
        if (!result)
            return done({Status::failed, std::nullopt, transportMessage(result.error())});
        const int status = result->status;
        // Applies to every kind of change, so deleting a comment that is already deleted ends as
        // `gone`, not `applied`.
        if (status == 404 || status == 410)
            return done({Status::gone, std::nullopt, QStringLiteral("The comment was deleted by someone else.")});
        const bool success = status == 200 || status == 201 || status == 204;
        // A 412 goes on past this check because its body holds the current comment, read below.
        if (!success && status != 412)
            return done({Status::failed, std::nullopt, statusMessage(status)});
        // Must come before the body is parsed: a delete is answered with 204 and no content, which
        // would otherwise count as unreadable.
        if (isDelete && success)
            return done({Status::applied, std::nullopt, {}});
        const auto tree = ServiceCaller::replyObject(result->body);
        if (!tree)
            return done({Status::failed, std::nullopt, unreadable()});
        auto comment = readComment(*tree);
        if (!comment)
            return done({Status::failed, std::nullopt, comment.error()});
        // Tested after the comment has been read, so a conflict always brings the service's
        // comment along; a 412 with an unreadable body ends as `failed`.
        if (status == 412)
            return done(
                {Status::conflict, std::move(*comment), QStringLiteral("Someone else changed this comment first.")});
        done({Status::applied, std::move(*comment), {}});
    });
}

} // namespace oryn
