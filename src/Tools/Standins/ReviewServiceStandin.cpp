/*
 * Keeps review comments per project and answers the requests that list, create, reply to, edit and
 * delete them. The dispatcher applies the scripted reply, authorization and the project check,
 * then hands the project's state to one method per route. Each applied change takes the next
 * project version and stamps it on the comment or on its deletion, which is how the change list
 * finds what is newer than a client's last version. Edits and deletions must also name the
 * comment's current revision, so a client working from an old copy is turned away.
 */
#include "Tools/Standins/ReviewServiceStandin.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Tools/Standins/StandinReplies.h"

#include <QUrlQuery>

namespace oryn {

namespace {

using StandinReplies::failure;

LoopbackResponse commentReply(int status, const ReviewComment& comment)
{
    return LoopbackResponse::json(status, encodeJson(toJson(comment)).value_or("{}"));
}

QString queryValue(const LoopbackRequest& request, const char* key)
{
    return QUrlQuery(QString::fromLatin1(request.query)).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

/// The revision an "If-Match" names ("\"3\"" or "3"); none when it names none.
std::optional<qint64> ifMatch(const LoopbackRequest& request)
{
    QByteArray text = request.header("If-Match").trimmed();
    // A weak tag is read like a strong one: W/"3", "3" and a bare 3 all give 3. A star or a list
    // of tags is not a number and gives none.
    if (text.startsWith("W/"))
        text = text.mid(2);
    // The size test keeps a lone quote, which both starts and ends with one, from being taken for
    // a pair.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        text = text.mid(1, text.size() - 2);
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    return value;
}

ReviewComment* findIn(QList<ReviewComment>& list, const QString& id)
{
    // The pointer leads into the list itself, so edits through it are stored; it is valid only
    // until the list gains or loses an element.
    const auto it = std::find_if(list.begin(), list.end(), [&](const ReviewComment& c) { return c.id == id; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

ReviewServiceStandin::ReviewServiceStandin(LoopbackHttpServer& server, Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    const auto on = [this, &server](const QByteArray& method, const QByteArray& path) {
        server.route(method, path, [this, route = QByteArray(method + ' ' + path)](const LoopbackRequest& r) {
            return handle(r, route);
        });
    };
    on("GET", "/review/v1/changes");
    on("POST", "/review/v1/comments");
    on("POST", "/review/v1/replies");
    on("PATCH", "/review/v1/comment");
    on("DELETE", "/review/v1/comment");
}

ReviewServiceStandin::~ReviewServiceStandin() = default;

void ReviewServiceStandin::setIntercept(
    std::function<std::optional<LoopbackResponse>(const LoopbackRequest&)> intercept)
{
    m_options.intercept = std::move(intercept);
}

QList<ReviewComment> ReviewServiceStandin::comments(const QString& projectID) const
{
    // An unknown project reads as an empty list and is not created by asking.
    return m_projects.value(projectID).comments;
}

qint64 ReviewServiceStandin::version(const QString& projectID) const
{
    return m_projects.value(projectID).version;
}

bool ReviewServiceStandin::appliedChange(const QString& projectID, const QString& key) const
{
    const auto it = m_projects.constFind(projectID);
    // An empty key never counts as applied, even though changes sent without the header put an
    // empty string in the set.
    return it != m_projects.cend() && !key.isEmpty() && it->appliedKeys.contains(key);
}

LoopbackResponse ReviewServiceStandin::handle(const LoopbackRequest& request, const QByteArray& route)
{
    if (m_options.intercept)
        if (auto scripted = m_options.intercept(request))
            return *scripted;
    if (m_options.authorize && !m_options.authorize(request.header("Authorization")))
        return failure(401, "A valid bearer token is required.");
    const QString projectID = queryValue(request, "project");
    if (projectID.isEmpty() || projectID.size() > 200)
        return failure(400, "A project is required.");
    // The first request that names a project creates it, so listing a new one gives version 0 and
    // empty lists. The reference holds because nothing below adds to `m_projects`.
    Project& project = m_projects[projectID];
    const QString commentID = queryValue(request, "comment");
    if (route == "GET /review/v1/changes")
        return changes(project, request);
    if (route == "POST /review/v1/comments")
        return create(project, request);
    if (commentID.isEmpty())
        return failure(400, "A comment is required.");
    if (route == "POST /review/v1/replies")
        return reply(project, request, commentID);
    if (route == "PATCH /review/v1/comment")
        return patch(project, request, commentID);
    return remove(project, request, commentID);
}

LoopbackResponse ReviewServiceStandin::changes(Project& project, const LoopbackRequest& request)
{
    bool ok = false;
    const qint64 since = queryValue(request, "since").toLongLong(&ok);
    // A missing `since` does not parse and is refused too; a client without any state sends 0 and
    // gets everything, as versions start at 1.
    if (!ok || since < 0)
        return failure(400, "since must be a version.");
    Json comments = Json::array();
    // The comparison is strict: with `since` 3, a comment changed at version 3 is left out and one
    // changed at 5 is sent.
    for (const ReviewComment& c : std::as_const(project.comments))
        if (project.changedAt.value(c.id) > since)
            comments.push_back(toJson(c));
    Json deleted = Json::array();
    // Deleted ids are kept for good, so a client that was away for long still learns of each
    // deletion.
    for (auto it = project.deletedAt.cbegin(); it != project.deletedAt.cend(); ++it)
        if (it.value() > since)
            deleted.push_back(it.key().toStdString());
    Json body = Json::object();
    body["version"] = project.version;
    body["comments"] = std::move(comments);
    body["deletedIDs"] = std::move(deleted);
    return LoopbackResponse::json(200, encodeJson(body).value_or("{}"));
}

LoopbackResponse ReviewServiceStandin::create(Project& project, const LoopbackRequest& request)
{
    const auto tree = parseJson(request.body);
    ReviewComment comment;
    if (!tree || !fromJson(*tree, comment) || comment.id.isEmpty())
        return failure(400, "The body must be a review comment.");
    // Here the comment's own id shows the repeat, not the key. The stored comment is returned and
    // the new body ignored.
    if (ReviewComment* existing = findIn(project.comments, comment.id))
        return commentReply(200, *existing); // sent again after a lost reply
    // A late or repeated create must not bring a deleted comment back, so its id stays used up.
    if (project.deletedAt.contains(comment.id))
        return failure(410, "The comment was deleted.");
    // Overrides whatever revision the client sent; it has to be set before the append, which
    // stores a copy.
    comment.revision = 1;
    project.comments.append(comment);
    project.changedAt[comment.id] = ++project.version;
    project.appliedKeys.insert(QString::fromUtf8(request.header("Idempotency-Key")));
    return commentReply(201, comment);
}

LoopbackResponse ReviewServiceStandin::reply(Project& project, const LoopbackRequest& request, const QString& commentID)
{
    ReviewComment* comment = findIn(project.comments, commentID);
    if (!comment)
        return failure(404, "No such comment.");
    const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
    // The keys form one set per project, shared by all kinds of change, so a client needs a fresh
    // key for each change and the old one only for a resend.
    if (!key.isEmpty() && project.appliedKeys.contains(key))
        return commentReply(200, *comment);
    const auto tree = parseJson(request.body);
    ReviewCommentReply reply;
    if (!tree || !fromJson(*tree, reply) || reply.id.isEmpty())
        return failure(400, "The body must be a reply.");
    // The reply's id is a second guard, for a resend that comes without its key.
    if (std::none_of(comment->replies.cbegin(), comment->replies.cend(),
                     [&](const ReviewCommentReply& r) { return r.id == reply.id; }))
        comment->replies.append(reply);
    ++comment->revision;
    project.changedAt[commentID] = ++project.version;
    project.appliedKeys.insert(key);
    return commentReply(201, *comment);
}

LoopbackResponse ReviewServiceStandin::patch(Project& project, const LoopbackRequest& request, const QString& commentID)
{
    ReviewComment* comment = findIn(project.comments, commentID);
    if (!comment)
        return failure(404, "No such comment.");
    const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
    // Must come before the revision check. An edit made against revision 3 moves the comment to 4;
    // its resend still names 3 and would otherwise get a 412 for a change that went through.
    if (!key.isEmpty() && project.appliedKeys.contains(key))
        return commentReply(200, *comment);
    const auto base = ifMatch(request);
    if (!base)
        return failure(428, "If-Match is required.");
    // The 412 carries the current comment, so the client can merge and try again without another
    // request.
    if (*base != comment->revision)
        return commentReply(412, *comment);
    const auto tree = parseJson(request.body);
    if (!tree || !tree->is_object())
        return failure(400, "The body must be an object.");
    JsonObjectReader reader(*tree);
    std::optional<QString> text;
    std::optional<bool> resolved;
    reader.optional("text", text).optional("isResolved", resolved);
    // Either field alone is enough, and one that is not sent keeps its value.
    if (!reader.ok() || (!text && !resolved))
        return failure(400, "Nothing to change.");
    if (text)
        comment->text = *text;
    if (resolved)
        comment->isResolved = *resolved;
    // The revision counts this comment's changes, the version those of the whole project; both
    // move together so that the change list and the next If-Match agree.
    ++comment->revision;
    project.changedAt[commentID] = ++project.version;
    project.appliedKeys.insert(key);
    return commentReply(200, *comment);
}

LoopbackResponse ReviewServiceStandin::remove(Project& project, const LoopbackRequest& request,
                                              const QString& commentID)
{
    const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
    ReviewComment* comment = findIn(project.comments, commentID);
    if (!comment) {
        // A resent deletion finds no comment, and only its key tells it from a wrong id: a known
        // key gets 204 again, anything else 404.
        if (!key.isEmpty() && project.appliedKeys.contains(key))
            return LoopbackResponse::json(204, {});
        return failure(404, "No such comment.");
    }
    const auto base = ifMatch(request);
    if (!base)
        return failure(428, "If-Match is required.");
    if (*base != comment->revision)
        return commentReply(412, *comment);
    // `comment` points into this list and must not be used from here on.
    project.comments.removeIf([&](const ReviewComment& c) { return c.id == commentID; });
    project.changedAt.remove(commentID);
    // The id moves from `changedAt` to `deletedAt` under a new version, so the next change list
    // reports it as deleted.
    project.deletedAt[commentID] = ++project.version;
    project.appliedKeys.insert(key);
    return LoopbackResponse::json(204, {});
}

} // namespace oryn
