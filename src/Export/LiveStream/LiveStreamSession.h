#pragma once

#include "Export/LiveStream/LiveStreamSender.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/Scheduler.h"

#include <QObject>

#include <array>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class JobRegistry;
class LiveStreamStore;

/// The broadcast of the editor session: "Go Live" sends the current timeline from
/// the playhead through `LiveStreamSender` on a job of its own, the sender's
/// measurements go to the `LiveStreamStore`, and "End Stream" closes the stream
/// cleanly. A dropped connection shows "Dropped" and, with "Auto-reconnect on
/// drop", is tried again after 1, 2, 4, 8 and 16 s, carrying on where the stream
/// broke off; a connection that cannot be made at the start, or again after the
/// last try, ends the broadcast with the reason. The session outlives the panel:
/// hiding the panel leaves the stream running; the session ends it when it goes.
/// Main thread only.
class LiveStreamSession : public QObject {
    Q_OBJECT
public:
    static constexpr std::array<int, 5> kReconnectDelaysSeconds{1, 2, 4, 8, 16};

    /// What is streamed at a start: the timeline as the exporter draws it; none
    /// when there is no timeline.
    using ProgrammeSource = std::function<std::optional<TimelineExportRequest>()>;

    /// `scheduler` times the reconnections; `pacing` is the sender's clock (the
    /// steady one when none).
    LiveStreamSession(LiveStreamStore& stream, JobRegistry& jobs, Scheduler& scheduler, ProgrammeSource programme,
                      std::function<qint64()> playhead, std::shared_ptr<PacingClock> pacing = {},
                      QObject* parent = nullptr);
    ~LiveStreamSession() override;

    /// The session of an editor: made on first use as a child of `store`, with the
    /// product's secret store, scheduler and job registry.
    static LiveStreamSession& of(EditorStore& store);
    /// The editor's session when one was made; none otherwise (nothing is made).
    static LiveStreamSession* existing(EditorStore& store);

    LiveStreamStore& stream() { return m_stream; }

    /// Starts the broadcast; the reason when it cannot start.
    std::expected<void, QString> goLive();
    /// Ends the broadcast: the sender closes the stream; a waiting reconnection is dropped.
    void endStream();

    /// A sender is connected or connecting.
    bool isSending() const { return m_job.isValid() && !m_job.isFinished(); }
    /// Seconds until the next reconnection; none when none waits.
    std::optional<int> reconnectingIn() const { return m_reconnectDelay; }
    /// Reconnections tried since the stream last broke.
    int reconnectAttempts() const { return m_attempt; }
    /// What the user should know: why the stream ended or dropped, or that it is
    /// reconnecting; empty while all is well.
    QString message() const { return m_message; }
    /// Always the software encoder: this machine has no hardware one.
    static QString encoderNote();

Q_SIGNALS:
    void changed();

private:
    void startSender(qint64 fromFrame);
    void onReading(const LiveStreamReading& reading);
    void onEnded(const LiveStreamSendOutcome& outcome);
    void scheduleReconnect();
    void setMessage(const QString& message);

    LiveStreamStore& m_stream;
    JobRegistry& m_jobs;
    Scheduler& m_scheduler;
    std::shared_ptr<PacingClock> m_pacing;
    ProgrammeSource m_programme;
    std::function<qint64()> m_playhead;
    /// The programme of the running broadcast, kept for reconnections.
    std::optional<TimelineExportRequest> m_current;
    Job<LiveStreamSendOutcome> m_job;
    quint64 m_generation = 0;
    Scheduler::TaskId m_reconnect = 0;
    std::optional<int> m_reconnectDelay;
    int m_attempt = 0;
    qint64 m_resumeFrame = 0;
    /// Pictures left out on connections that have ended.
    qint64 m_droppedBefore = 0;
    bool m_connectedOnce = false;
    QString m_lastProblem;
    QString m_message;
};

} // namespace oryn
