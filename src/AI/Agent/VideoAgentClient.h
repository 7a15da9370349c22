#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class HttpClient;
class Scheduler;

/// How long a video-agent job may take and how much of a reply is read.
struct VideoAgentLimits {
    /// The job submission, from sending to its last byte.
    int submitMs = 30'000;
    /// Each status request.
    int pollMs = 10'000;
    /// The wait before each status request.
    int pollIntervalMs = 1'000;
    /// From the accepted submission to giving up, on the scheduler's clock.
    qint64 deadlineMs = 120'000;
    /// At most this many status requests.
    int maxPolls = 120;
    /// Longer replies are abandoned.
    qint64 maxReplyBytes = 64 * 1024;
};

/// What the service is told about the cut with the goal.
struct VideoAgentJobRequest {
    QString goal;
    QString platform;
    qint64 clipCount = 0;
    qint64 durationFrames = 0;
    double frameRate = 0;
    std::optional<qint64> maxDuration;
    std::optional<QString> aspectRatio;
};

/// The number of edits a finished job reports, or the readable reason it gave none.
using VideoAgentOutcome = std::expected<qint64, QString>;

/// The client of the protected-AI service's video-agent jobs:
///
///     POST <base>/protected-ai/jobs       {"kind":"video_agent_full", "goal", …} -> 200/201 {"jobId"|"id"}
///     GET  <base>/protected-ai/jobs/<id>  -> {"status": "done"|"failed"|…, "editCount", "failureReason"}
///
/// The job id goes out percent-encoded as one path segment. A status is asked
/// for one second after the submission was accepted and one second after each
/// unfinished answer, until the job is done or failed, 120 requests were
/// answered, or two minutes have passed on the scheduler's clock, whichever comes
/// first; a status request still running then is abandoned.
///
/// Requests go through the product's HTTP client: only https, or plain http to a
/// loopback host, so the bearer token, taken from the signed-in session at each
/// job and sent only when there is one, never crosses the network in clear;
/// redirects stay on the service's origin. Replies are capped. Nothing of a
/// request, a reply or the token is logged.
///
/// Threading: the GUI thread. Nothing blocks; outcomes arrive from the event loop.
class VideoAgentClient : public QObject {
    Q_OBJECT
public:
    /// `http` and `scheduler` must outlive the client; none gives the shared ones.
    explicit VideoAgentClient(HttpClient* http = nullptr, Scheduler* scheduler = nullptr, QObject* parent = nullptr);
    ~VideoAgentClient() override;

    /// The client the editor uses: the configured protected-AI service and the
    /// signed-in account's session.
    static VideoAgentClient& shared();

    void setLimits(const VideoAgentLimits& limits) { m_limits = limits; }
    const VideoAgentLimits& limits() const { return m_limits; }
    /// Where the base URL comes from at each job (the configured protected-AI
    /// service by default).
    void setBaseURLSource(std::function<QString()> source) { m_baseURL = std::move(source); }
    /// Where the access token comes from at each job (the signed-in session by
    /// default); none or an empty one sends no Authorization header.
    void setTokenSource(std::function<std::optional<QString>()> source) { m_token = std::move(source); }

    /// Submits the job and follows it to its end. Setting `cancel` stops it: no
    /// further request goes out and the outcome reports the cancellation.
    /// Destroying the client leaves the future cancelled.
    QFuture<VideoAgentOutcome> run(const VideoAgentJobRequest& job,
                                   std::shared_ptr<std::atomic<bool>> cancel = nullptr);

    /// Jobs still running.
    int runningCount() const;

    /// The status address of `jobID` under `base`, the id as one path segment.
    static std::optional<QUrl> statusURL(const QString& base, const QString& jobID);
    /// The job request body.
    static std::expected<QByteArray, QString> requestBody(const VideoAgentJobRequest& job);

private:
    HttpClient& m_http;
    Scheduler* m_scheduler = nullptr;
    VideoAgentLimits m_limits;
    std::function<QString()> m_baseURL;
    std::function<std::optional<QString>()> m_token;
};

} // namespace oryn
