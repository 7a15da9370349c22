#pragma once

#include "Core/Models/Review/ReviewCommentChange.h"
#include "Core/Services/Review/ReviewChangesPage.h"
#include "Core/Services/Review/ReviewPushOutcome.h"

#include <QObject>
#include <QUrl>

#include <expected>
#include <functional>
#include <memory>

namespace oryn {

class ServiceCaller;

/// The review service's client: one call per change, plus the changes since a
/// version. Requests (all JSON, under the base URL, project and comment ids in
/// the query so that any text is safe in them):
///
///     GET    review/v1/changes?project=P&since=V        -> {"version", "comments", "deletedIDs"}
///     POST   review/v1/comments?project=P               comment  -> 201 comment
///     POST   review/v1/replies?project=P&comment=C      reply    -> 201 comment
///     PATCH  review/v1/comment?project=P&comment=C      {"text"} or {"isResolved"} -> 200 comment
///     DELETE review/v1/comment?project=P&comment=C      -> 204
///
/// Edits, resolves, reopens and deletes carry `If-Match: "<base revision>"`; a
/// 412 carries the current comment. Every change carries its id as
/// "Idempotency-Key", so one sent again after a lost reply is not applied twice.
///
/// Replies are read strictly and capped in size; anything else (markup is only
/// text, invalid UTF-8, wrong types, too large) gives a plain-text message.
class ReviewClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxReplyBytes = 4LL * 1024 * 1024;
    static constexpr int kTimeoutMs = 15'000;

    ReviewClient(ServiceCaller& caller, std::function<QUrl()> baseURL, QObject* parent = nullptr);
    ~ReviewClient() override;

    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    using ChangesResult = std::expected<ReviewChangesPage, QString>;
    void fetchChanges(const QString& projectID, qint64 sinceVersion, std::function<void(ChangesResult)> done);
    void push(const QString& projectID, const ReviewCommentChange& change, std::function<void(ReviewPushOutcome)> done);

    /// Reads one comment sent by the service, with its texts capped; a message when it does not read.
    static std::expected<ReviewComment, QString> readComment(const Json& j);

private:
    QUrl endpoint(const QString& path, const QString& projectID, const QString& commentID = {},
                  std::optional<qint64> since = std::nullopt) const;

    ServiceCaller& m_caller;
    std::function<QUrl()> m_baseURL;
    int m_timeoutMs = kTimeoutMs;
};

} // namespace oryn
