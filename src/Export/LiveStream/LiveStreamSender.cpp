#include "Export/LiveStream/LiveStreamSender.h"

#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Export/ExportLogging.h"
#include "Export/TimelineExporterPipeline.h"
#include "Platform/Media/MediaLibraryLog.h"
#include "Platform/Media/MovieEncoder.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <cmath>
#include <deque>
#include <expected>
#include <optional>

namespace oryn {

namespace {

using Time = PacingClock::Time;
using Outcome = LiveStreamSendOutcome;

constexpr const char* kSystemAuthorities = "/etc/ssl/certs/ca-certificates.crt";

bool isSrt(const QString& address)
{
    return address.trimmed().startsWith(QLatin1String("srt://"), Qt::CaseInsensitive);
}

// The secrets an ingest address carries: its password and the values of query
// items that hold keys or passphrases.
QList<QByteArray> secretsOf(const QString& address)
{
    QList<QByteArray> secrets;
    const QUrl url(address.trimmed());
    if (!url.password().isEmpty())
        secrets << url.password().toUtf8();
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString lower = name.toLower();
        if (!value.isEmpty()
            && (lower.contains(QLatin1String("pass")) || lower.contains(QLatin1String("key"))
                || lower.contains(QLatin1String("token")) || lower.contains(QLatin1String("secret"))
                || lower == QLatin1String("streamid") || lower == QLatin1String("auth")))
            secrets << value.toUtf8();
    }
    return secrets;
}

double secondsBetween(Time from, Time to)
{
    return std::chrono::duration<double>(to - from).count();
}

// One sample of the running counters, taken about once a second.
struct Sample {
    Time at;
    qint64 bytes = 0;
    double busySeconds = 0.0;
    qint64 frames = 0;
    qint64 dropped = 0;
};

Outcome failed(QString message, qint64 startFrame)
{
    Outcome outcome;
    outcome.ending = Outcome::Ending::failed;
    outcome.message = std::move(message);
    outcome.nextFrame = startFrame;
    return outcome;
}

MovieEncoderSettings encoderSettings(const LiveStreamSendRequest& request, const std::shared_ptr<PacingClock>& clock,
                                     const std::shared_ptr<std::atomic<bool>>& stop,
                                     const std::shared_ptr<std::atomic<qint64>>& giveUpAt)
{
    MovieEncoderSettings es;
    es.path = LiveStreamSender::ingestAddress(request.ingest, request.streamKey);
    const bool srt = isSrt(request.ingest);
    es.container = srt ? MovieEncoderSettings::Container::mpegts : MovieEncoderSettings::Container::flv;
    es.codec = MovieEncoderSettings::VideoEncoding::h264;
    es.size = request.size;
    es.frameDuration = MediaTime(1, std::max(1, request.frameRate));
    es.withAudio = true;
    es.audioCodec = MovieEncoderSettings::AudioEncoding::aac;
    es.audioBitrate = request.audioBitrate;
    es.rateControl = MovieEncoderSettings::RateControl::cbr;
    es.videoBitrate = request.videoBitrate;
    es.speedPreset = QStringLiteral("veryfast");
    es.profile = QStringLiteral("high");
    if (request.latency != StreamLatency::normal)
        es.tune = QStringLiteral("zerolatency");
    // A key frame every two seconds, as ingest servers ask.
    es.keyframeInterval = std::max(1, request.frameRate * 2);
    es.protocols = srt ? QStringLiteral("srt,udp") : QStringLiteral("rtmp,rtmps,tcp,tls");
    const qint64 timeoutMicros = qint64(std::clamp(request.networkTimeoutSeconds, 0.5, 60.0) * 1e6);
    es.protocolOptions << std::pair{QStringLiteral("rw_timeout"), QString::number(timeoutMicros)};
    // SRT forgets what it has not delivered when the socket closes; the end of the
    // programme is given a few seconds to arrive.
    if (srt)
        es.protocolOptions << std::pair{QStringLiteral("linger"), QStringLiteral("3")};
    if (!srt) {
        es.protocolOptions << std::pair{QStringLiteral("tls_verify"), QStringLiteral("1")};
        if (QFileInfo::exists(QString::fromLatin1(kSystemAuthorities)))
            es.protocolOptions << std::pair{QStringLiteral("ca_file"), QString::fromLatin1(kSystemAuthorities)};
    }
    es.flushPackets = true;
    // A stop gives up at once while connecting or sending pictures; while the
    // stream is being closed it has until `giveUpAt` to say goodbye cleanly.
    es.interrupted = [clock, stop, giveUpAt] {
        if (!stop || !stop->load())
            return false;
        const qint64 deadline = giveUpAt->load();
        return deadline == 0 || clock->now().time_since_epoch().count() > deadline;
    };
    return es;
}

double lateBudgetSeconds(StreamLatency latency, double frameSeconds)
{
    switch (latency) {
    case StreamLatency::ultraLow: return 2 * frameSeconds;
    case StreamLatency::low: return std::max(0.25, 2 * frameSeconds);
    case StreamLatency::normal: return std::max(0.5, 2 * frameSeconds);
    }
    return 0.5;
}

} // namespace

StreamHealth LiveStreamReading::healthOf(double encoderSpeed, double backlogSeconds, qint64 droppedInWindow,
                                         double frameSeconds)
{
    if (droppedInWindow > 0 || encoderSpeed < 1.05 || backlogSeconds > 0.5)
        return StreamHealth::poor;
    if (encoderSpeed < 1.5 || backlogSeconds > frameSeconds)
        return StreamHealth::good;
    return StreamHealth::excellent;
}

QString LiveStreamSender::ingestAddress(const QString& address, const QString& streamKey)
{
    const QString trimmed = address.trimmed();
    if (streamKey.isEmpty())
        return trimmed;
    const QByteArray key = QUrl::toPercentEncoding(streamKey);
    if (isSrt(trimmed)) {
        QUrl url(trimmed);
        QUrlQuery query(url);
        query.removeAllQueryItems(QStringLiteral("streamid"));
        query.addQueryItem(QStringLiteral("streamid"), QString::fromLatin1(key));
        url.setQuery(query);
        return url.toString(QUrl::FullyEncoded);
    }
    QString base = trimmed;
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u'/' + QString::fromLatin1(key);
}

namespace {

// The address as logs and messages show it: the key's place marked, never the key.
QString shownAddress(const LiveStreamSendRequest& request)
{
    QString shown = StreamConfig::redacted(request.ingest, request.streamKey);
    while (shown.endsWith(u'/'))
        shown.chop(1);
    if (!isSrt(request.ingest) && !request.streamKey.isEmpty())
        shown += QStringLiteral("/<key>");
    return shown;
}

// The timeline frame the stream ends before, or why nothing can be streamed.
std::expected<qint64, QString> streamEnd(const LiveStreamSendRequest& request, qint64 start)
{
    const TimelineExportRequest& programme = request.programme;
    if (!programme.pictures)
        return std::unexpected(QStringLiteral("There is no timeline to stream."));
    const RenderGraph& graph = *programme.pictures;
    if (const QList<RenderClip> missing = graph.missingMedia(); !missing.isEmpty()) {
        const RenderClip& first = missing.first();
        const QString file =
            first.filePath.isEmpty() ? QStringLiteral("no file") : QFileInfo(first.filePath).fileName();
        return std::unexpected(QStringLiteral("The clip “%1” has no media: %2 is missing.").arg(first.clip.name, file));
    }
    if (!MovieEncoder::isEncodableSize(request.size))
        return std::unexpected(MovieEncoder::oddSizeMessage(request.size));
    const qint64 end = std::min(graph.lengthFrames(), programme.pictureEndFrame.value_or(graph.lengthFrames()));
    if (end <= start)
        return std::unexpected(
            QStringLiteral("The playhead is at the end of the timeline: there is nothing to stream."));
    return end;
}

// The sound is the viewer's mix from the first streamed frame on.
std::shared_ptr<const TimelineSoundSnapshot> soundFrom(const TimelineExportRequest& programme, qint64 start,
                                                       double rate)
{
    const auto heard = programme.heardSound();
    if (!heard)
        return nullptr;
    auto shifted = std::make_shared<TimelineSoundSnapshot>(*heard);
    shifted->startSample = std::llround(double(start) / rate * TimelineAudioMix::kSampleRate);
    return shifted;
}

/// Why sending ends before the last frame: the connection broke (and its reason),
/// or a stop was asked for (none).
struct SendEnd {
    std::optional<QString> broken;
};

/// The stream once connected: each picture sent at its moment or left out when
/// too late, its sound always sent, and a reading of the last seconds each second.
struct StreamPacing {
    MovieEncoder& encoder;
    PacingClock& clock;
    const std::shared_ptr<std::atomic<bool>>& stop;
    const std::function<void(const LiveStreamReading&)>& onReading;
    qint64 start = 0;
    double rate = 1.0;
    int fps = 1;
    double frameSeconds = 1.0;
    std::chrono::nanoseconds lateBudget{0};
    qint64 sent = 0;
    qint64 dropped = 0;
    double busy = 0.0;
    double backlog = 0.0;
    std::deque<Sample> samples;
    Time t0;
    Time nextReading;

    qint64 frameAfter(qint64 n) const { return start + qint64(std::floor(double(n) * frameSeconds * rate + 1e-6)); }
    bool stopped() const { return stop && stop->load(); }
    void report(Time now);
    /// Sends frame `n`; why the stream ends there, if it does.
    std::optional<SendEnd> send(qint64 n, const TimelineExporterPipeline::Frame& frame, Time workFrom);
    std::expected<void, QString> sendPicture(qint64 n, const TimelineExporterPipeline::Frame& frame, Time due,
                                             Time now);
};

void StreamPacing::report(Time now)
{
    samples.push_back({now, encoder.bytesWritten(), busy, sent, dropped});
    while (samples.size() > 1 && secondsBetween(samples.front().at, now) > LiveStreamReading::kWindowSeconds + 0.5)
        samples.pop_front();
    if (!onReading || samples.size() < 2)
        return;
    const Sample& a = samples.front();
    const Sample& b = samples.back();
    LiveStreamReading reading;
    const double span = std::max(secondsBetween(a.at, b.at), 1e-3);
    reading.bitrateMbps = double(b.bytes - a.bytes) * 8.0 / span / 1e6;
    reading.droppedFrames = dropped;
    const double work = b.busySeconds - a.busySeconds;
    reading.encoderSpeed = work > 1e-6 ? double(b.frames - a.frames) * frameSeconds / work : 99.0;
    reading.backlogSeconds = backlog;
    reading.bytesSent = b.bytes;
    reading.health = LiveStreamReading::healthOf(reading.encoderSpeed, backlog, b.dropped - a.dropped, frameSeconds);
    onReading(reading);
}

// The picture of frame `n` (after the first): left out when too late for its
// moment, else sent at it.
std::expected<void, QString> StreamPacing::sendPicture(qint64 n, const TimelineExporterPipeline::Frame& frame, Time due,
                                                       Time now)
{
    if (n == 0)
        return {}; // sent as the stream's clock started
    if (now > due + lateBudget) {
        // Too late for its moment: left out, and its sound still sent.
        encoder.skipVideo();
        ++dropped;
        return {};
    }
    if (now < due)
        clock.waitUntil(due, stop.get());
    const Time encodeFrom = clock.now();
    auto written = encoder.writeVideo(frame.picture);
    busy += secondsBetween(encodeFrom, clock.now());
    return written;
}

std::optional<SendEnd> StreamPacing::send(qint64 n, const TimelineExporterPipeline::Frame& frame, Time workFrom)
{
    Time now = clock.now();
    if (n == 0) {
        // The clock starts once the first picture is out: the decoders and the
        // encoder are open and warm by then.
        if (auto e = encoder.writeVideo(frame.picture); !e)
            return SendEnd{e.error()};
        now = clock.now();
        t0 = now;
        samples.push_back({t0, encoder.bytesWritten(), 0.0, 0, 0});
        nextReading = t0 + std::chrono::seconds(1);
    }
    // Whole nanoseconds: frame `fps` is due exactly a second after the first.
    const Time due = t0 + std::chrono::nanoseconds(n * 1'000'000'000 / fps);
    busy += secondsBetween(workFrom, now);
    std::expected<void, QString> written = sendPicture(n, frame, due, now);
    const Time audioFrom = clock.now();
    if (written)
        written = encoder.writeAudio(frame.sound.constData(), frame.soundFrames);
    now = clock.now();
    busy += secondsBetween(audioFrom, now);
    if (!written)
        return stopped() ? SendEnd{} : SendEnd{written.error()};
    ++sent;
    backlog = std::max(0.0, secondsBetween(due, now));
    if (now >= nextReading) {
        report(now);
        nextReading += std::chrono::seconds(1);
        if (nextReading < now)
            nextReading = now + std::chrono::seconds(1);
    }
    return std::nullopt;
}

// Closes the stream after its last frame, or tells how it was lost.
Outcome ending(const StreamPacing& pacing, MovieEncoder& encoder, std::atomic<qint64>& giveUpAt,
               const std::optional<QString>& broken, const QString& shown)
{
    Outcome outcome;
    outcome.nextFrame = pacing.frameAfter(pacing.sent);
    outcome.droppedFrames = pacing.dropped;
    outcome.bytesSent = encoder.bytesWritten();
    if (broken) {
        qCWarning(lcExport) << "Live stream to" << shown << "dropped:" << *broken;
        outcome.ending = Outcome::Ending::dropped;
        outcome.message = QStringLiteral("The connection to %1 was lost: %2").arg(shown, *broken);
        return outcome;
    }
    // Closing says goodbye to the server; a stop allows it a second for that.
    giveUpAt.store((pacing.clock.now() + std::chrono::seconds(1)).time_since_epoch().count());
    const auto finished = encoder.finish();
    outcome.bytesSent = std::max(outcome.bytesSent, encoder.bytesWritten());
    const bool stopped = pacing.stopped();
    if (!finished && !stopped) {
        qCWarning(lcExport) << "Live stream to" << shown << "dropped at its end:" << finished.error();
        outcome.ending = Outcome::Ending::dropped;
        outcome.message = QStringLiteral("The connection to %1 was lost: %2").arg(shown, finished.error());
        return outcome;
    }
    outcome.ending = stopped ? Outcome::Ending::stopped : Outcome::Ending::finished;
    outcome.message = stopped ? QStringLiteral("The stream has ended.")
                              : QStringLiteral("The stream has ended: the programme reached the end of the timeline.");
    qCInfo(lcExport) << "Live stream to" << shown << "ended after" << pacing.sent << "frames," << pacing.dropped
                     << "left out";
    return outcome;
}

} // namespace

LiveStreamSendOutcome LiveStreamSender::run(const LiveStreamSendRequest& request,
                                            const std::function<void(const LiveStreamReading&)>& onReading,
                                            const std::shared_ptr<std::atomic<bool>>& stop)
{
    // The key, and whatever secret the address itself carries (an SRT passphrase,
    // a password, a token), never reach a line the libraries print.
    const QList<QByteArray> hidden = secretsOf(request.ingest) << request.streamKey.toUtf8();
    for (const QByteArray& secret : hidden)
        hideInMediaLibraryLog(secret);
    const auto shownAgain = qScopeGuard([&hidden] {
        for (const QByteArray& secret : hidden)
            showInMediaLibraryLog(secret);
    });
    const QString shown = shownAddress(request);
    const qint64 start = std::max<qint64>(0, request.startFrame);
    const std::expected<qint64, QString> end = streamEnd(request, start);
    if (!end)
        return failed(end.error(), start);
    const TimelineExportRequest& programme = request.programme;
    const double rate = programme.pictures->frameRate;
    const int fps = std::max(1, request.frameRate);
    const MediaTime fd(1, fps);
    const double frameSeconds = 1.0 / fps;
    const qint64 frames = std::max<qint64>(1, qint64(std::ceil(double(*end - start) / rate * fps - 1e-9)));
    Composition composition;
    composition.videoComposition.renderSize = request.size;
    composition.videoComposition.frameDuration = fd;
    const std::shared_ptr<const TimelineSoundSnapshot> sound = soundFrom(programme, start, rate);

    const std::shared_ptr<PacingClock> clock = request.clock ? request.clock : PacingClock::steady();
    auto giveUpAt = std::make_shared<std::atomic<qint64>>(0);
    auto opened = MovieEncoder::open(encoderSettings(request, clock, stop, giveUpAt));
    if (!opened) {
        if (stop && stop->load())
            return Outcome{Outcome::Ending::stopped, {}, start, 0, 0};
        qCWarning(lcExport) << "Cannot start the live stream to" << shown << ":" << opened.error();
        return failed(QStringLiteral("Cannot connect to %1: %2").arg(shown, opened.error()), start);
    }
    std::unique_ptr<MovieEncoder> encoder = std::move(*opened);
    qCInfo(lcExport) << "Live stream connected to" << shown;

    TimelineExporterPipeline pipeline(composition, fd, frames, true,
                                      ExportPictures{programme.pictures, request.size, start}, sound);
    StreamPacing pacing{*encoder, *clock, stop, onReading, start, rate, fps, frameSeconds};
    // How far a picture may fall behind its moment before it is left out: a
    // passing stall is caught up, a lasting one costs pictures rather than delay.
    pacing.lateBudget = std::chrono::nanoseconds(qint64(lateBudgetSeconds(request.latency, frameSeconds) * 1e9));
    std::optional<QString> broken;
    for (qint64 n = 0; n < frames; ++n) {
        if (stop && stop->load())
            break;
        const Time workFrom = clock->now();
        auto frame = pipeline.next();
        if (!frame) {
            broken = QStringLiteral("Rendering stopped early");
            break;
        }
        if (!frame->failure.isEmpty()) {
            encoder.reset();
            pipeline.stop();
            qCWarning(lcExport) << "Live stream stopped: a picture could not be drawn:" << frame->failure;
            Outcome failure = failed(frame->failure, pacing.frameAfter(n));
            failure.droppedFrames = pacing.dropped;
            return failure;
        }
        if (std::optional<SendEnd> ended = pacing.send(n, *frame, workFrom)) {
            broken = std::move(ended->broken);
            break;
        }
    }
    pipeline.stop();
    return ending(pacing, *encoder, *giveUpAt, broken, shown);
}

} // namespace oryn
