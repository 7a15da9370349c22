/*
 * Decides whether two encoded movies represent the same work, so that timing one tool against
 * another compares like with like. Each movie is opened with libavformat and reduced to a
 * MovieWork, and two of those are then compared, for the work itself and, separately, for the
 * colour tags. Functions that look for a difference return an empty optional when the movies agree
 * and a text saying why when they don't, and an unreadable movie counts as a difference too.
 * checkSameWork applies this to a pair of benchmark runs, while a child task offers it on the
 * command line. PSNR is measured apart from this, by running ffmpeg and reading its log.
 */
#include "SameWork.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <utility>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace oryn::bench {

namespace {

// What one movie's video stream shows of the work done to make it. The codec, size, pixel format
// and colour come from the stream's parameters, while the bit rate and the encoder's settings come
// from reading its packets.
struct MovieWork {
    QString codec;
    int width = 0;
    int height = 0;
    QString pixelFormat;
    double videoBitsPerSecond = 0;
    QStringList encoderOptions; ///< the settings x264 or x265 wrote into the stream, without thread counts
    QString colour; ///< "matrix/range/primaries/transfer" as the stream tags them
};

// The colour tags of a stream: matrix, range, primaries and transfer.
QString colourOf(const AVCodecParameters& codec)
{
    // FFmpeg's name functions return null for a value they don't know, which would otherwise
    // become an empty field between the slashes.
    const auto name = [](const char* text) { return QString::fromLatin1(text ? text : "unknown"); };
    // Y'CbCr with no range tagged is limited range, as decoders and players take it.
    const AVColorRange range = codec.color_range == AVCOL_RANGE_UNSPECIFIED ? AVCOL_RANGE_MPEG : codec.color_range;
    return QStringLiteral("%1/%2/%3/%4")
        .arg(name(av_color_space_name(codec.color_space)), name(av_color_range_name(range)),
             name(av_color_primaries_name(codec.color_primaries)), name(av_color_transfer_name(codec.color_trc)));
}

// x264 and x265 write their settings as text into the first picture's user data.
QStringList encoderOptionsIn(const QByteArray& packet)
{
    // Both the marker and an encoder's name must be in the packet, so a chance "options: " in
    // other data isn't taken for settings. An empty list means that no settings were found.
    const qsizetype at = packet.indexOf("options: ");
    if (at < 0 || (packet.indexOf("x264") < 0 && packet.indexOf("x265") < 0))
        return {};
    // The marker is nine characters long, so the settings start at `at + 9`. From "x264 ...
    // options: cabac=1 threads=12 ref=3" the list becomes "cabac=1", "ref=3".
    qsizetype end = at + 9;
    // The text has no stored length here, so it ends at the first byte that isn't printable ASCII
    // or at the end of the packet. The bounds hold whether char is signed or not.
    while (end < packet.size() && packet.at(end) >= 0x20 && packet.at(end) < 0x7f)
        ++end;
    // The thread counts follow the machine's cores, not the work.
    static const QLatin1String kThreads[] = {QLatin1String("threads="), QLatin1String("lookahead_threads="),
                                             QLatin1String("lookahead-threads="), QLatin1String("frame-threads="),
                                             QLatin1String("numa-pools=")};
    // The prefixes are matched at the start of an option, so "threads=12" is dropped but
    // "sliced_threads=0" stays and is compared.
    QStringList options;
    for (const QString& option :
         QString::fromLatin1(packet.mid(at + 9, end - at - 9)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (std::none_of(std::begin(kThreads), std::end(kThreads),
                         [&](QLatin1String prefix) { return option.startsWith(prefix); }))
            options << option;
    return options;
}

// Codecs whose encoders trade bits for quality under a rate control: the same
// settings give rates close together. Others (GIF, a lossless or intra-only codec)
// are compared by codec, size and pixels alone.
bool rateControlled(const QString& codec)
{
    return codec == QLatin1String("h264") || codec == QLatin1String("hevc") || codec == QLatin1String("av1")
        || codec == QLatin1String("vp9");
}

// Fills a MovieWork from the file at `path`. `problem` is set whenever the result is empty and
// left untouched otherwise. The whole file is read, packet by packet, so the time taken grows with
// its length.
std::optional<MovieWork> readWork(const QString& path, QString& problem)
{
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        problem = QStringLiteral("%1 cannot be read").arg(path);
        return std::nullopt;
    }
    // Closes the file on every return below. It stands after the open because avformat_open_input
    // frees the context itself when it fails.
    const auto closed = qScopeGuard([&] { avformat_close_input(&context); });
    if (avformat_find_stream_info(context, nullptr) < 0) {
        problem = QStringLiteral("%1 cannot be probed").arg(path);
        return std::nullopt;
    }
    const int video = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        problem = QStringLiteral("%1 has no video").arg(path);
        return std::nullopt;
    }
    const AVStream* stream = context->streams[video];
    MovieWork work;
    work.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
    work.width = stream->codecpar->width;
    work.height = stream->codecpar->height;
    const char* format = av_get_pix_fmt_name(AVPixelFormat(stream->codecpar->format));
    work.pixelFormat = QString::fromLatin1(format ? format : "unknown");
    work.colour = colourOf(*stream->codecpar);
    // The rate is added up from the video packets alone, so sound and container overhead don't
    // count towards it.
    qint64 bytes = 0;
    // Packets arrive in decoding order, which differs from display order when there are B-frames.
    // The span therefore needs the smallest start and the largest end, not those of the first and
    // last packets.
    int64_t firstPts = AV_NOPTS_VALUE;
    int64_t lastEnd = AV_NOPTS_VALUE;
    AVPacket* packet = av_packet_alloc();
    while (packet && av_read_frame(context, packet) >= 0) {
        // The settings are looked for while no video bytes have been counted, which means in the
        // first video packet that holds data and not in later ones.
        if (packet->stream_index == video) {
            if (work.encoderOptions.isEmpty() && bytes == 0)
                work.encoderOptions =
                    encoderOptionsIn(QByteArray(reinterpret_cast<const char*>(packet->data), packet->size));
            bytes += packet->size;
            if (packet->pts != AV_NOPTS_VALUE) {
                firstPts = firstPts == AV_NOPTS_VALUE ? packet->pts : std::min(firstPts, packet->pts);
                lastEnd = std::max(lastEnd == AV_NOPTS_VALUE ? packet->pts : lastEnd, packet->pts + packet->duration);
            }
        }
        // av_read_frame hands over a new reference each time, so packets of other streams must be
        // released here as well.
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // The end includes the last picture's duration. With a time base of 1/15360, 60 pictures of
    // 512 ticks starting at 1024 end at 31744, and 30720 ticks make 2 seconds.
    const double seconds = firstPts == AV_NOPTS_VALUE ? 0 : double(lastEnd - firstPts) * av_q2d(stream->time_base);
    // Also catches a stream without timestamps and one whose span is zero, and so guards the
    // division below.
    if (seconds <= 0) {
        problem = QStringLiteral("%1 has no timed video").arg(path);
        return std::nullopt;
    }
    work.videoBitsPerSecond = double(bytes) * 8 / seconds;
    return work;
}

// Both movies' work, or why one of them cannot be read.
std::expected<std::pair<MovieWork, MovieWork>, QString> readBoth(const QString& ours, const QString& peer)
{
    // One text serves both reads, because a failure on the first movie returns before the second
    // is opened.
    QString problem;
    std::optional<MovieWork> a = readWork(ours, problem);
    if (!a)
        return std::unexpected(problem);
    std::optional<MovieWork> b = readWork(peer, problem);
    if (!b)
        return std::unexpected(problem);
    return std::pair{std::move(*a), std::move(*b)};
}

// Collects every difference instead of stopping at the first, and joins them with semicolons.
// `alike` may be null and is written only when nothing differs.
std::optional<QString> workDifference(const MovieWork& a, const MovieWork& b, double rateTolerance, QString* alike)
{
    QStringList differences;
    if (a.codec != b.codec)
        differences << QStringLiteral("codec %1 vs %2").arg(a.codec, b.codec);
    if (a.width != b.width || a.height != b.height)
        differences << QStringLiteral("size %1x%2 vs %3x%4").arg(a.width).arg(a.height).arg(b.width).arg(b.height);
    if (a.pixelFormat != b.pixelFormat)
        differences << QStringLiteral("pixels %1 vs %2").arg(a.pixelFormat, b.pixelFormat);
    if (a.encoderOptions != b.encoderOptions) {
        // The message names just the options that one side has and the other lacks, since the full
        // lists are long and mostly equal.
        QStringList onlyOurs, onlyTheirs;
        for (const QString& o : a.encoderOptions)
            if (!b.encoderOptions.contains(o))
                onlyOurs << o;
        for (const QString& o : b.encoderOptions)
            if (!a.encoderOptions.contains(o))
                onlyTheirs << o;
        differences << QStringLiteral("encoder settings %1 vs %2")
                           .arg(onlyOurs.isEmpty() ? QStringLiteral("(none)") : onlyOurs.join(QLatin1Char(' ')),
                                onlyTheirs.isEmpty() ? QStringLiteral("(none)") : onlyTheirs.join(QLatin1Char(' ')));
    }
    // The tolerance is a share of the larger rate, so swapping the movies doesn't change the
    // verdict. At a tolerance of 0.1, 10 against 9.2 Mb/s passes (0.8 is within 1.0) and 10
    // against 8.9 does not. Testing one codec is enough, as differing codecs are already listed
    // above.
    const double larger = std::max(a.videoBitsPerSecond, b.videoBitsPerSecond);
    if (rateControlled(a.codec)
        && (larger <= 0 || std::abs(a.videoBitsPerSecond - b.videoBitsPerSecond) > rateTolerance * larger))
        differences << QStringLiteral("video %1 vs %2 Mb/s")
                           .arg(a.videoBitsPerSecond / 1e6, 0, 'f', 2)
                           .arg(b.videoBitsPerSecond / 1e6, 0, 'f', 2);
    if (differences.isEmpty()) {
        if (alike)
            *alike = QStringLiteral("%1 %2x%3 %4, %5, video %6 vs %7 Mb/s")
                         .arg(a.codec)
                         .arg(a.width)
                         .arg(a.height)
                         .arg(a.pixelFormat,
                              a.encoderOptions.isEmpty() ? QStringLiteral("no encoder settings written")
                                                         : QStringLiteral("encoder settings alike"))
                         .arg(a.videoBitsPerSecond / 1e6, 0, 'f', 2)
                         .arg(b.videoBitsPerSecond / 1e6, 0, 'f', 2);
        return std::nullopt;
    }
    return differences.join(QStringLiteral("; "));
}

// Kept apart from workDifference so that callers can choose whether colour tags count. Both texts
// begin with "colour", which the child task's wording relies on.
std::optional<QString> colourDifference(const MovieWork& a, const MovieWork& b, QString* alike)
{
    if (a.colour != b.colour)
        return QStringLiteral("colour %1 vs %2").arg(a.colour, b.colour);
    if (alike)
        *alike = QStringLiteral("colour %1").arg(a.colour);
    return std::nullopt;
}

} // namespace

// Runs `graph` over `inputs`, which must carry their own "-i" flags, and waits without a time
// limit. The result is empty when ffmpeg doesn't start, exits with an error or prints no PSNR.
std::optional<double> ffmpegPsnr(const QStringList& inputs, const QString& graph)
{
    QProcess ffmpeg;
    // The psnr filter logs its summary at info level, so a quieter setting would leave nothing to
    // match.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-nostdin", "-v", "info"} + inputs + QStringList{"-lavfi", graph, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
        return std::nullopt;
    const auto match = QRegularExpression(QStringLiteral("PSNR .*average:([0-9.]+|inf)"))
                           .match(QString::fromUtf8(ffmpeg.readAllStandardError()));
    if (!match.hasMatch())
        return std::nullopt;
    // Identical pictures have no error to divide by, and ffmpeg then prints "inf".
    return match.captured(1) == QLatin1String("inf") ? INFINITY : match.captured(1).toDouble();
}

std::optional<double> moviePsnr(const QString& a, const QString& b)
{
    return ffmpegPsnr({"-i", a, "-i", b}, QStringLiteral("[0:v][1:v]psnr"));
}

std::optional<QString> differentWork(const QString& ours, const QString& peer, double rateTolerance, QString* alike)
{
    const auto works = readBoth(ours, peer);
    if (!works)
        return works.error();
    return workDifference(works->first, works->second, rateTolerance, alike);
}

std::optional<QString> differentColour(const QString& ours, const QString& peer, QString* alike)
{
    const auto works = readBoth(ours, peer);
    if (!works)
        return works.error();
    return colourDifference(works->first, works->second, alike);
}

// Marks both runs as failed when their movies differ, because a ratio between them would mean
// nothing. Both movies must still be on disk when this is called.
void checkSameWork(Run& ours, const QString& ourMovie, Run& peer, const QString& peerMovie, bool sameColour)
{
    // A run that already failed keeps its own failure text, and its movie may not exist.
    if (!ours.ok || !peer.ok)
        return;
    QString alike, colour;
    const auto works = readBoth(ourMovie, peerMovie);
    std::optional<QString> difference =
        works ? workDifference(works->first, works->second, kSameRate, &alike) : works.error();
    // When a movie couldn't be read, `difference` holds the reason, so `works` is dereferenced
    // here only if it has a value.
    if (!difference && sameColour) {
        difference = colourDifference(works->first, works->second, &colour);
        alike += QStringLiteral(", ") + colour;
    }
    if (difference) {
        const QString failure = QStringLiteral("not the same work (ours vs the peer's): ") + *difference;
        ours.ok = peer.ok = false;
        ours.failure = peer.failure = failure;
        return;
    }
    std::printf("   same work as the peer: %s\n", qPrintable(alike));
}

} // namespace oryn::bench

namespace {

// `oryn_bench --child-task same-work OURS PEER` says whether two movies are the
// same work, as a pair checks them before its ratio (exit status 0 when they are),
// and whether their colour tags agree.
[[maybe_unused]] const bool sameWorkTask =
    oryn::bench::registerChildTask(QStringLiteral("same-work"), [](const QStringList& arguments) {
        if (arguments.size() != 2) {
            std::fprintf(stderr, "same-work takes two movies\n");
            return false;
        }
        QString alike;
        const std::optional<QString> difference =
            oryn::bench::differentWork(arguments.at(0), arguments.at(1), oryn::bench::kSameRate, &alike);
        std::printf("%s\n",
                    qPrintable(difference ? QStringLiteral("not the same work: ") + *difference
                                          : QStringLiteral("same work: ") + alike));
        // The colour tags are told apart: a filter-only pair may keep its source's.
        QString colour;
        // Reads both movies a second time. The outcome is printed but doesn't affect the task's
        // result, which rests on `difference` alone.
        const std::optional<QString> colourDifference =
            oryn::bench::differentColour(arguments.at(0), arguments.at(1), &colour);
        std::printf("%s\n",
                    qPrintable(colourDifference ? QStringLiteral("different ") + *colourDifference
                                                : QStringLiteral("the same ") + colour));
        return !difference;
    });

} // namespace
