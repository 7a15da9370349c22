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
    // The address as logs and messages show it: the key's place marked, never the key.
    QString shown = StreamConfig::redacted(request.ingest, request.streamKey);
    while (shown.endsWith(u'/'))
        shown.chop(1);
    if (!isSrt(request.ingest) && !request.streamKey.isEmpty())
        shown += QStringLiteral("/<key>");
    const qint64 start = std::max<qint64>(0, request.startFrame);
    const TimelineExportRequest& programme = request.programme;
    if (!programme.pictures)
        return failed(QStringLiteral("There is no timeline to stream."), start);
    const RenderGraph& graph = *programme.pictures;
    if (const QList<RenderClip> missing = graph.missingMedia(); !missing.isEmpty()) {
        const RenderClip& first = missing.first();
        const QString file =
            first.filePath.isEmpty() ? QStringLiteral("no file") : QFileInfo(first.filePath).fileName();
        return failed(QStringLiteral("The clip “%1” has no media: %2 is missing.").arg(first.clip.name, file), start);
    }
    if (!MovieEncoder::isEncodableSize(request.size))
        return failed(MovieEncoder::oddSizeMessage(request.size), start);
    const qint64 end = std::min(graph.lengthFrames(), programme.pictureEndFrame.value_or(graph.lengthFrames()));
    if (end <= start)
        return failed(QStringLiteral("The playhead is at the end of the timeline: there is nothing to stream."), start);
    const double rate = graph.frameRate;
    const int fps = std::max(1, request.frameRate);
    const MediaTime fd(1, fps);
    const double frameSeconds = 1.0 / fps;
    const qint64 frames = std::max<qint64>(1, qint64(std::ceil(double(end - start) / rate * fps - 1e-9)));

    // The sound is the viewer's mix from the first streamed frame on.
    Composition composition;
    composition.videoComposition.renderSize = request.size;
    composition.videoComposition.frameDuration = fd;
    std::shared_ptr<const TimelineSoundSnapshot> sound;
    if (const auto heard = programme.heardSound()) {
        auto shifted = std::make_shared<TimelineSoundSnapshot>(*heard);
        shifted->startSample = std::llround(double(start) / rate * TimelineAudioMix::kSampleRate);
        sound = std::move(shifted);
    }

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
    Outcome outcome;
    qint64 sent = 0;
    qint64 dropped = 0;
    double busy = 0.0;
    double backlog = 0.0;
    std::deque<Sample> samples;
    Time t0;
    Time nextReading;
    const auto frameAfter = [&](qint64 n) {
        return start + qint64(std::floor(double(n) * frameSeconds * rate + 1e-6));
    };
    const auto report = [&](Time now) {
        samples.push_back({now, encoder->bytesWritten(), busy, sent, dropped});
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
        reading.health =
            LiveStreamReading::healthOf(reading.encoderSpeed, backlog, b.dropped - a.dropped, frameSeconds);
        onReading(reading);
    };

    // How far a picture may fall behind its moment before it is left out: a
    // passing stall is caught up, a lasting one costs pictures rather than delay.
    const auto lateBudget = std::chrono::nanoseconds(qint64(lateBudgetSeconds(request.latency, frameSeconds) * 1e9));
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
            Outcome failure = failed(frame->failure, frameAfter(n));
            failure.droppedFrames = dropped;
            return failure;
        }
        Time now = clock->now();
        if (n == 0) {
            // The clock starts once the first picture is out: the decoders and the
            // encoder are open and warm by then.
            if (auto e = encoder->writeVideo(frame->picture); !e) {
                broken = e.error();
                break;
            }
            now = clock->now();
            t0 = now;
            samples.push_back({t0, encoder->bytesWritten(), 0.0, 0, 0});
            nextReading = t0 + std::chrono::seconds(1);
        }
        // Whole nanoseconds: frame `fps` is due exactly a second after the first.
        const Time due = t0 + std::chrono::nanoseconds(n * 1'000'000'000 / fps);
        busy += secondsBetween(workFrom, now);
        std::expected<void, QString> written;
        if (n == 0) {
            // Sent above.
        } else if (now > due + lateBudget) {
            // Too late for its moment: left out, and its sound still sent.
            encoder->skipVideo();
            ++dropped;
        } else {
            if (now < due)
                clock->waitUntil(due, stop.get());
            const Time encodeFrom = clock->now();
            written = encoder->writeVideo(frame->picture);
            busy += secondsBetween(encodeFrom, clock->now());
        }
        const Time audioFrom = clock->now();
        if (written)
            written = encoder->writeAudio(frame->sound.constData(), frame->soundFrames);
        now = clock->now();
        busy += secondsBetween(audioFrom, now);
        if (!written) {
            if (!(stop && stop->load()))
                broken = written.error();
            break;
        }
        ++sent;
        backlog = std::max(0.0, secondsBetween(due, now));
        if (now >= nextReading) {
            report(now);
            nextReading += std::chrono::seconds(1);
            if (nextReading < now)
                nextReading = now + std::chrono::seconds(1);
        }
    }
    pipeline.stop();
    outcome.nextFrame = frameAfter(sent);
    outcome.droppedFrames = dropped;
    outcome.bytesSent = encoder->bytesWritten();
    if (broken) {
        qCWarning(lcExport) << "Live stream to" << shown << "dropped:" << *broken;
        outcome.ending = Outcome::Ending::dropped;
        outcome.message = QStringLiteral("The connection to %1 was lost: %2").arg(shown, *broken);
        return outcome;
    }
    // Closing says goodbye to the server; a stop allows it a second for that.
    giveUpAt->store((clock->now() + std::chrono::seconds(1)).time_since_epoch().count());
    const auto finished = encoder->finish();
    outcome.bytesSent = std::max(outcome.bytesSent, encoder->bytesWritten());
    const bool stopped = stop && stop->load();
    if (!finished && !stopped) {
        qCWarning(lcExport) << "Live stream to" << shown << "dropped at its end:" << finished.error();
        outcome.ending = Outcome::Ending::dropped;
        outcome.message = QStringLiteral("The connection to %1 was lost: %2").arg(shown, finished.error());
        return outcome;
    }
    outcome.ending = stopped ? Outcome::Ending::stopped : Outcome::Ending::finished;
    outcome.message = stopped ? QStringLiteral("The stream has ended.")
                              : QStringLiteral("The stream has ended: the programme reached the end of the timeline.");
    qCInfo(lcExport) << "Live stream to" << shown << "ended after" << sent << "frames," << dropped << "left out";
    return outcome;
}

} // namespace oryn
