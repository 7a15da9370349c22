#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class LoopbackHttpServer;
struct LoopbackRequest;
struct LoopbackResponse;

/// How the protected-AI stand-in misbehaves on every job request, apart from the
/// faults a goal asks for.
enum class ProtectedAIFault {
    none,
    drop, ///< close the connection without a byte
    stall, ///< keep the connection open and never answer
    oversized, ///< a reply of more than 64 KB
};

struct ProtectedAIStandinOptions {
    /// Every reply waits this long before its first byte.
    int replyDelayMs = 0;
    ProtectedAIFault fault = ProtectedAIFault::none;
    /// Status polls before a job is done (or fails, for a "fail:" goal).
    int pollsToFinish = 3;
};

/// A stand-in of the protected-AI service on a loopback server:
///
///     POST /ai/local/analyze             the analysis reply for the capability asked for
///     POST /protected-ai/jobs            201 {"jobId": "vjob-<n>", "status": "queued"}
///     GET  /protected-ai/jobs/<id>       {"status": "running"} until the job finishes, then
///                                        {"status": "done", "editCount": <clipCount>}
///
/// Everything is deterministic. A goal that starts with a fault word makes its job
/// misbehave: "fail: <reason>" fails with that reason, "never" never finishes,
/// "garbage" answers its polls with text that is not JSON, and "status-500"
/// answers its unfinished polls with status 500 and a running status. Bodies
/// over 1 MB are refused with 413, malformed ones with 400. At most `kMaxJobs`
/// jobs are remembered; the oldest is forgotten first.
class ProtectedAIStandin : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBodyBytes = 1024 * 1024;
    static constexpr qsizetype kMaxJobs = 1000;

    explicit ProtectedAIStandin(LoopbackHttpServer& server, ProtectedAIStandinOptions options = {},
                                QObject* parent = nullptr);
    ~ProtectedAIStandin() override;

    /// The fault named on the command line ("none", "drop", "stall", "oversized").
    static std::optional<ProtectedAIFault> faultNamed(const QString& name);

    /// Status polls answered so far for a job.
    int pollCount(const QString& jobID) const;
    qsizetype jobCount() const { return m_order.size(); }

private:
    struct VideoJob {
        QString goal;
        qint64 clipCount = 0;
        int polls = 0;
    };

    LoopbackResponse analyze(const LoopbackRequest& request) const;
    LoopbackResponse submit(const LoopbackRequest& request);
    LoopbackResponse status(const LoopbackRequest& request);
    /// The response with the options' delay and fault applied.
    LoopbackResponse shaped(LoopbackResponse response) const;

    ProtectedAIStandinOptions m_options;
    QHash<QString, VideoJob> m_jobs;
    QList<QString> m_order;
    qint64 m_serial = 0;
};

} // namespace oryn
