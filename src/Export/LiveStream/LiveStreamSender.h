#pragma once

#include "Core/Models/LiveStream/StreamConfig.h"
#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/PacingClock.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace oryn {

/// One connection's worth of a broadcast: the programme from `startFrame` on, sent
/// to `address` at the pace of the clock.
struct LiveStreamSendRequest {
    /// The current timeline as the exporter draws it (pictures, sound, sources).
    TimelineExportRequest programme;
    /// The timeline frame the broadcast starts from (the playhead, or where a
    /// dropped connection left off).
    qint64 startFrame = 0;
    /// The ingest address, without the key.
    QString ingest;
    /// The stream key: sent to the server, never logged or shown (the libraries'
    /// own lines hide it too).
    QString streamKey;
    QSize size{1920, 1080};
    int frameRate = 30;
    qint64 videoBitrate = 6'000'000;
    int audioBitrate = 128'000;
    StreamLatency latency = StreamLatency::normal;
    /// Seconds a blocked connection may take before the stream counts as dropped.
    double networkTimeoutSeconds = 5.0;
    /// What the pictures are paced by, what counts as late, what the readings
    /// measure per second and how long a stop allows the goodbye; none: the
    /// steady clock.
    std::shared_ptr<PacingClock> clock;
};

/// What the sender measured over the last seconds.
struct LiveStreamReading {
    /// Bytes sent per second over the last `kWindowSeconds`, as megabits.
    double bitrateMbps = 0.0;
    /// Pictures left out to keep up with the clock since the broadcast began.
    qint64 droppedFrames = 0;
    /// Seconds of programme the encoder makes per second of its work (1.0: just
    /// in time).
    double encoderSpeed = 0.0;
    /// How far the last picture went out behind its time, in seconds (what waits
    /// to be sent).
    double backlogSeconds = 0.0;
    StreamHealth health = StreamHealth::idle;
    /// Bytes sent on this connection so far.
    qint64 bytesSent = 0;

    static constexpr int kWindowSeconds = 3;
    /// Excellent with room to spare, good while keeping up, poor when pictures are
    /// left out or the encoder or the connection falls behind.
    static StreamHealth healthOf(double encoderSpeed, double backlogSeconds, qint64 droppedInWindow,
                                 double frameSeconds);
};

/// How one connection ended.
struct LiveStreamSendOutcome {
    enum class Ending {
        /// The programme reached the end of the timeline; the stream was closed.
        finished,
        /// Stopped on request ("End Stream", closing the project).
        stopped,
        /// The connection broke while sending (or could not be made again).
        dropped,
        /// Nothing was sent: the server refused, the address is wrong, or the
        /// programme cannot be drawn.
        failed,
    };
    Ending ending = Ending::failed;
    /// A plain message for the user (no stream key in it).
    QString message;
    /// The timeline frame after the last one sent: where a reconnection starts.
    qint64 nextFrame = 0;
    qint64 droppedFrames = 0;
    qint64 bytesSent = 0;
};

/// Renders the programme in real time with the exporter's pipeline, encodes it
/// (libx264, zero-latency tuning for the low latencies, and AAC) and sends it as
/// FLV over rtmp/rtmps or MPEG-TS over srt, on the calling thread. A picture that
/// falls behind its moment by more than the latency allows (two frames for
/// ultra-low, a quarter second for low, half a second for normal) is left out
/// rather than sent late, and counted.
/// rtmps checks the server's certificate against the system's authorities.
namespace LiveStreamSender {

/// The address the stream goes to: the key as the last path part of an rtmp or
/// rtmps address, the `streamid` of an srt one.
QString ingestAddress(const QString& address, const QString& streamKey);

/// Blocks for the whole connection: never on the GUI thread. `onReading` is
/// called on this thread about once a second of the request's clock; `stop` ends
/// the stream cleanly.
LiveStreamSendOutcome run(const LiveStreamSendRequest& request,
                          const std::function<void(const LiveStreamReading&)>& onReading,
                          const std::shared_ptr<std::atomic<bool>>& stop);

} // namespace LiveStreamSender

} // namespace oryn
