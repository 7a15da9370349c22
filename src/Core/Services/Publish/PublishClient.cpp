/*
 * Starts uploads as separate jobs and fetches a video's analytics in a single request. The base
 * URL is asked for again on each call, so a change reaches the next request while a running upload
 * keeps the base it began with.
 */
#include "Core/Services/Publish/PublishClient.h"

#include "Core/Services/Publish/PublishUpload.h"
#include "Core/Services/ServiceCaller.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Net/UrlHelpers.h"

#include <QUrlQuery>

namespace oryn {

PublishClient::PublishClient(ServiceCaller& caller, std::function<QUrl()> baseURL, QObject* parent)
    : QObject(parent)
    , m_caller(caller)
    , m_baseURL(std::move(baseURL))
{
}

QString PublishClient::failureText(int status)
{
    // Specific codes come first, then the 5xx range; what is left, such as 404, gets the general
    // refusal with its number.
    if (status == 401 || status == 403)
        return QStringLiteral("The publish service did not accept your sign-in.");
    if (status == 413)
        return QStringLiteral("The publish service refused a file this large.");
    if (status >= 500)
        return QStringLiteral("The publish service failed (HTTP %1).").arg(status);
    return QStringLiteral("The publish service refused the upload (HTTP %1).").arg(status);
}

PublishUpload* PublishClient::upload(const PublishUploadRequest& request)
{
    // The job reports a missing or unreadable file from the event loop, so the caller can connect
    // to its signals after this returns.
    auto* job = new PublishUpload(m_caller, m_baseURL(), request, m_timeoutMs, this);
    job->start();
    return job;
}

void PublishClient::fetchAnalytics(const QString& publishID, std::function<void(AnalyticsResult)> done)
{
    HttpRequest request;
    QUrl url = appendingPathComponent(m_baseURL(), QStringLiteral("publish/v1/analytics"));
    QUrlQuery query;
    // Encoded before it enters the query, so an id like "a&b" travels as "a%26b" and cannot begin
    // a second parameter.
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(publishID)));
    url.setQuery(query);
    request.url = url;
    request.totalTimeoutMs = m_timeoutMs;
    request.idleTimeoutMs = m_timeoutMs;
    request.maxReplyBytes = kMaxReplyBytes;
    m_caller.send(request, this, [done = std::move(done), publishID](const HttpResult& result) {
        if (!result)
            return done(std::unexpected(
                QStringLiteral("The publish service could not be reached: %1").arg(result.error().message)));
        if (result->status != 200)
            return done(std::unexpected(failureText(result->status)));
        const auto tree = parseJson(result->body);
        PublishAnalytics analytics;
        // The id is compared as well, so numbers that belong to another video are never shown for
        // this one.
        if (!tree || !fromJson(*tree, analytics) || analytics.publishID != publishID)
            return done(std::unexpected(QStringLiteral("The publish service sent a reply this editor cannot read.")));
        done(std::move(analytics));
    });
}

} // namespace oryn
