#include "AI/Agent/VideoAgentClient.h"

#include "Core/ServiceConfiguration.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/UrlHelpers.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace oryn {

namespace {

/// The longest failure reason of the service that a message repeats.
constexpr qsizetype kMaxReasonChars = 500;
/// A job id longer than this is not taken.
constexpr qsizetype kMaxJobIDChars = 1024;

QString error(const QString& description)
{
    return QStringLiteral("Video agent error: ") + description;
}

std::optional<QUrl> address(const QByteArray& text)
{
    const QUrl url = QUrl::fromEncoded(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return url;
}

/// The job id of a submission reply: "jobId" when it is a string, else "id".
std::optional<QString> jobIDOf(const Json& reply)
{
    if (!reply.is_object())
        return std::nullopt;
    for (const char* key : {"jobId", "id"}) {
        const auto it = reply.find(key);
        if (it != reply.end() && it->is_string()) {
            const QString id = QString::fromStdString(it->get<std::string>());
            if (id.isEmpty() || id.size() > kMaxJobIDChars)
                return std::nullopt;
            return id;
        }
    }
    return std::nullopt;
}

/// One job from submission to its end. Its future is settled once; the run then
/// deletes itself, abandoning any request still out.
class VideoAgentRun : public QObject {
public:
    VideoAgentRun(QObject* parent, HttpClient& http, Scheduler& scheduler, const VideoAgentLimits& limits,
                  std::shared_ptr<std::atomic<bool>> cancel, std::optional<QByteArray> authorization)
        : QObject(parent)
        , m_http(http)
        , m_scheduler(scheduler)
        , m_limits(limits)
        , m_cancel(std::move(cancel))
        , m_authorization(std::move(authorization))
    {
    }
    ~VideoAgentRun() override
    {
        m_scheduler.cancel(m_wait);
        m_scheduler.cancel(m_deadline);
    }

    QFuture<VideoAgentOutcome> future() { return m_source.future(); }

    /// Settles from the event loop, never inside the call that started the run.
    void finishLater(VideoAgentOutcome outcome)
    {
        QPointer<VideoAgentRun> self(this);
        QMetaObject::invokeMethod(
            this,
            [self, outcome = std::move(outcome)] {
                if (self)
                    self->finish(outcome);
            },
            Qt::QueuedConnection);
    }

    void submit(const QUrl& url, const QByteArray& body, const QString& base)
    {
        m_base = base;
        HttpRequest request = make(url, m_limits.submitMs);
        request.method = "POST";
        request.body = body;
        QPointer<VideoAgentRun> self(this);
        m_http.send(request, exchange(), [self](const HttpResult& result) {
            if (self)
                self->onSubmitted(result);
        });
    }

private:
    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    HttpRequest make(const QUrl& url, int timeoutMs) const
    {
        HttpRequest request;
        request.url = url;
        request.totalTimeoutMs = timeoutMs;
        request.idleTimeoutMs = timeoutMs;
        request.maxReplyBytes = m_limits.maxReplyBytes;
        // The goal and the token stay with the service's origin.
        request.carriesCredentials = true;
        request.maxRedirects = 2;
        request.setHeader("Content-Type", "application/json");
        if (m_authorization)
            request.setHeader("Authorization", *m_authorization);
        return request;
    }

    /// A fresh context for the next exchange; the previous one, and with it any
    /// reply still on its way, is dropped.
    QObject* exchange()
    {
        delete m_exchange;
        m_exchange = new QObject(this);
        return m_exchange;
    }

    void finish(VideoAgentOutcome outcome)
    {
        if (!m_source.settle(std::move(outcome)))
            return;
        m_scheduler.cancel(m_wait);
        m_scheduler.cancel(m_deadline);
        m_wait = m_deadline = 0;
        delete m_exchange;
        m_exchange = nullptr;
        deleteLater();
    }

    void finishCancelled() { finish(std::unexpected(error(QStringLiteral("The video agent job was cancelled.")))); }

    void onSubmitted(const HttpResult& result)
    {
        if (cancelled())
            return finishCancelled();
        if (!result)
            return finish(std::unexpected(error(result.error().message)));
        if (result->status != 200 && result->status != 201)
            return finish(std::unexpected(
                QStringLiteral("Video agent job submission failed (HTTP %1).").arg(std::max(result->status, 0))));
        const auto parsed = parseJson(result->body);
        if (!parsed)
            return finish(std::unexpected(error(parsed.error().message())));
        const auto id = jobIDOf(*parsed);
        const auto url = id ? VideoAgentClient::statusURL(m_base, *id) : std::nullopt;
        if (!url)
            return finish(std::unexpected(QStringLiteral("No job ID returned from video agent endpoint.")));
        m_statusURL = *url;
        QPointer<VideoAgentRun> self(this);
        m_deadline = m_scheduler.schedule(m_limits.deadlineMs, [self] {
            if (self)
                self->finish(std::unexpected(QStringLiteral("Video agent timed out after 2 minutes.")));
        });
        waitThenPoll();
    }

    void waitThenPoll()
    {
        QPointer<VideoAgentRun> self(this);
        m_wait = m_scheduler.schedule(m_limits.pollIntervalMs, [self] {
            if (self)
                self->poll();
        });
    }

    void poll()
    {
        m_wait = 0;
        if (cancelled())
            return finishCancelled();
        QPointer<VideoAgentRun> self(this);
        m_http.send(make(m_statusURL, m_limits.pollMs), exchange(), [self](const HttpResult& result) {
            if (self)
                self->onStatus(result);
        });
    }

    void onStatus(const HttpResult& result)
    {
        if (cancelled())
            return finishCancelled();
        // The status of the reply itself is not examined: its body says how the job is.
        if (!result)
            return finish(std::unexpected(error(result.error().message)));
        const auto parsed = parseJson(result->body);
        if (!parsed)
            return finish(std::unexpected(error(parsed.error().message())));
        if (parsed->is_object()) {
            const auto status = parsed->find("status");
            const std::string state = status != parsed->end() && status->is_string() ? status->get<std::string>() : "";
            if (state == "done") {
                const auto count = parsed->find("editCount");
                const bool counted = count != parsed->end() && count->is_number_integer() && *count >= 0;
                return finish(counted ? count->get<qint64>() : 0);
            }
            if (state == "failed") {
                const auto reason = parsed->find("failureReason");
                const QString text = reason != parsed->end() && reason->is_string()
                    ? QString::fromStdString(reason->get<std::string>()).left(kMaxReasonChars)
                    : QStringLiteral("Unknown failure");
                return finish(std::unexpected(QStringLiteral("Video agent failed: ") + text));
            }
        }
        if (++m_polls >= m_limits.maxPolls)
            return finish(std::unexpected(QStringLiteral("Video agent timed out after 2 minutes.")));
        waitThenPoll();
    }

    HttpClient& m_http;
    Scheduler& m_scheduler;
    VideoAgentLimits m_limits;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::optional<QByteArray> m_authorization;
    FutureSource<VideoAgentOutcome> m_source;
    QString m_base;
    QUrl m_statusURL;
    QObject* m_exchange = nullptr;
    Scheduler::TaskId m_wait = 0;
    Scheduler::TaskId m_deadline = 0;
    int m_polls = 0;
};

} // namespace

VideoAgentClient::VideoAgentClient(HttpClient* http, Scheduler* scheduler, QObject* parent)
    : QObject(parent)
    , m_http(http ? *http : HttpClient::shared())
    , m_scheduler(scheduler)
    , m_baseURL([] { return ServiceConfiguration::protectedAI(); })
    , m_token([] { return AccountStore::shared().session().accessToken; })
{
}

VideoAgentClient::~VideoAgentClient() = default;

VideoAgentClient& VideoAgentClient::shared()
{
    static QPointer<VideoAgentClient> client;
    if (!client)
        client = new VideoAgentClient(nullptr, nullptr, QCoreApplication::instance());
    return *client;
}

int VideoAgentClient::runningCount() const
{
    return int(findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size());
}

std::optional<QUrl> VideoAgentClient::statusURL(const QString& base, const QString& jobID)
{
    return address(base.toUtf8() + "/protected-ai/jobs/" + percentEncodedSegment(jobID).toUtf8());
}

std::expected<QByteArray, QString> VideoAgentClient::requestBody(const VideoAgentJobRequest& job)
{
    Json body = Json::object();
    body["kind"] = "video_agent_full";
    body["goal"] = job.goal.toStdString();
    body["platform"] = job.platform.toStdString();
    body["clipCount"] = job.clipCount;
    body["durationFrames"] = job.durationFrames;
    body["frameRate"] = job.frameRate;
    if (job.maxDuration)
        body["maxDuration"] = *job.maxDuration;
    if (job.aspectRatio)
        body["aspectRatio"] = job.aspectRatio->toStdString();
    auto text = encodeJson(body);
    if (!text)
        return std::unexpected(text.error().message());
    return *std::move(text);
}

QFuture<VideoAgentOutcome> VideoAgentClient::run(const VideoAgentJobRequest& job,
                                                 std::shared_ptr<std::atomic<bool>> cancel)
{
    std::optional<QByteArray> authorization;
    if (const std::optional<QString> token = m_token ? m_token() : std::nullopt; token && !token->isEmpty())
        authorization = QByteArrayLiteral("Bearer ") + token->toUtf8();
    Scheduler& scheduler = m_scheduler ? *m_scheduler : Scheduler::shared();
    auto* run = new VideoAgentRun(this, m_http, scheduler, m_limits, std::move(cancel), std::move(authorization));
    QFuture<VideoAgentOutcome> future = run->future();

    if (job.goal.isEmpty()) {
        run->finishLater(std::unexpected(QStringLiteral("Video agent requires a goal description.")));
        return future;
    }
    const QString base = m_baseURL ? m_baseURL() : QString();
    const auto url = address(base.toUtf8() + "/protected-ai/jobs");
    if (!url) {
        run->finishLater(std::unexpected(QStringLiteral("Invalid protected-ai URL.")));
        return future;
    }
    const auto body = requestBody(job);
    if (!body) {
        run->finishLater(std::unexpected(error(body.error())));
        return future;
    }
    run->submit(*url, *body, base);
    return future;
}

} // namespace oryn
