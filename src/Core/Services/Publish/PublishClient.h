#pragma once

#include "Core/Models/Publish/PublishAnalytics.h"
#include "Core/Services/Publish/PublishUploadRequest.h"

#include <QObject>
#include <QUrl>

#include <expected>
#include <functional>

namespace oryn {

class PublishUpload;
class ServiceCaller;

/// The client of the publish service, our own backend, which delivers videos to
/// the platforms; the editor talks to no platform itself. Requests (JSON unless
/// said otherwise, under the base URL):
///
///     POST publish/v1/uploads                   {"byteCount", "fileName", texts…} -> 201 {"uploadID", "offset"}
///     PUT  publish/v1/upload?id=U               bytes, "Content-Range: bytes a-b/total"
///                                               -> 200 {"offset"}, or 201 {"offset", "publishID"} for the last
///                                               -> 412 {"offset"} when a piece does not start at the service's offset
///     GET  publish/v1/upload?id=U               -> {"offset"}
///     GET  publish/v1/publish?id=P              -> a PublishResult
///     GET  publish/v1/analytics?id=P            -> a PublishAnalytics
///
/// Every call carries the signed-in user's token (refreshed once after a 401) and
/// is sent again after a 5xx (ServiceCaller). Replies are size-capped and read
/// strictly; anything else fails with a plain-text message.
class PublishClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxReplyBytes = 1024 * 1024;
    static constexpr int kTimeoutMs = 60'000;
    static constexpr const char* kBaseURLKey = "oryn.publish.baseURL.v1";
    static constexpr const char* kDefaultBaseURL = "http://127.0.0.1:3403";

    PublishClient(ServiceCaller& caller, std::function<QUrl()> baseURL, QObject* parent = nullptr);

    void setTimeoutMs(int timeoutMs) { m_timeoutMs = timeoutMs; }

    /// Starts an upload (a child of the client, deleted after it finished).
    PublishUpload* upload(const PublishUploadRequest& request);

    using AnalyticsResult = std::expected<PublishAnalytics, QString>;
    void fetchAnalytics(const QString& publishID, std::function<void(AnalyticsResult)> done);

    /// The service's message for a failed exchange, as plain text.
    static QString failureText(int status);

private:
    ServiceCaller& m_caller;
    std::function<QUrl()> m_baseURL;
    int m_timeoutMs = kTimeoutMs;
};

} // namespace oryn
