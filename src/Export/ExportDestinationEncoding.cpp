#include "Export/ExportDestinationEncoding.h"

#include "Export/AdvancedExportEncoding.h"
#include "Export/ExportDestination.h"
#include "Export/TimelineExporter.h"

#include <algorithm>
#include <cmath>

namespace oryn::ExportDestinationEncoding {

namespace {

using Config = AdvancedExportConfig;

// Room above the card's rate for the rate control's peaks; the average stays the card's.
constexpr double kPeakFactor = 1.5;

bool isProRes(const ExportDestination& d)
{
    return d.codec.contains(QLatin1String("ProRes"));
}

bool isHevc(const ExportDestination& d)
{
    return d.codec.contains(QLatin1String("HEVC")) || d.codec.contains(QLatin1String("H.265"));
}

QString codecLabel(const ExportDestination& d)
{
    if (isProRes(d))
        return QStringLiteral("ProRes");
    if (isHevc(d))
        return QStringLiteral("HEVC");
    return QStringLiteral("H.264");
}

QString sizeText(QSize s)
{
    return QString::number(s.width()) + QChar(0x00D7) + QString::number(s.height());
}

} // namespace

bool isAudioOnly(const ExportDestination& destination)
{
    return destination.width <= 0 || destination.height <= 0;
}

QSize frameSize(const ExportDestination& destination)
{
    if (isAudioOnly(destination))
        return {};
    return {int(std::clamp<qint64>(destination.width, 2, 16384)), int(std::clamp<qint64>(destination.height, 2, 16384))};
}

Config config(const ExportDestination& d)
{
    Config c;
    c.container = d.fileExtension == QLatin1String("mov") ? Config::VideoContainer::mov : Config::VideoContainer::mp4;
    if (isProRes(d)) {
        c.videoCodec = Config::VideoCodec::prores4444;
        c.videoProfile = QStringLiteral("4444");
    } else if (isHevc(d)) {
        c.videoCodec = Config::VideoCodec::h265;
        // An HDR card gets the ten bits HDR needs.
        c.videoProfile = d.subtitle.contains(QLatin1String("HDR")) ? QStringLiteral("High 10") : QStringLiteral("Main");
    } else {
        c.videoCodec = Config::VideoCodec::h264;
        c.videoProfile = QStringLiteral("High");
    }
    c.videoBitrateMode = Config::BitrateModeV::vbr;
    c.videoBitrateMbps = d.videoBitrateMbps > 0 ? d.videoBitrateMbps : c.videoBitrateMbps;
    c.maxBitrateMbps = c.videoBitrateMbps * kPeakFactor;
    c.multiPass = 1;
    c.audioCodec = d.audioCodec == QLatin1String("PCM") ? Config::AudioCodec::pcm : Config::AudioCodec::aac;
    // PCM's rate is its sample size (48 kHz × 24 bits × 2 is the card's 2304 kbps).
    if (c.audioCodec == Config::AudioCodec::aac)
        c.audioBitrate = d.audioBitrateKbps;
    c.sampleRate = 48000;
    c.audioChannels = Config::AudioChannels::stereo;
    c.includeChapters = true;
    // A cover picture would be a second video stream in the file.
    c.embedThumbnail = false;
    c.fastStart = c.container == Config::VideoContainer::mp4;
    c.burnSubtitles = true;
    c.outputScale = 1.0;
    return c;
}

MovieEncoderSettings::ColourSpace colourSpace(const ExportDestination& destination)
{
    if (destination.colorSpace.contains(QLatin1String("2020")))
        return MovieEncoderSettings::ColourSpace::rec2020;
    if (destination.colorSpace.contains(QLatin1String("P3")))
        return MovieEncoderSettings::ColourSpace::displayP3;
    return MovieEncoderSettings::ColourSpace::rec709;
}

std::optional<QString> unavailability(const ExportDestination& d)
{
    if (isAudioOnly(d)) {
        if (!MovieEncoder::isCodecAvailable(MovieEncoderSettings::AudioEncoding::aac))
            return QStringLiteral("This computer has no AAC encoder: “%1” cannot be exported.").arg(d.name);
        return std::nullopt;
    }
    const Config c = config(d);
    if (!Config::isAvailable(c.videoCodec))
        return QStringLiteral("This computer has no %1 encoder: “%2” cannot be exported.").arg(codecLabel(d), d.name);
    if (!MovieEncoder::isCodecAvailable(AdvancedExportEncoding::encoderCodec(c.audioCodec)))
        return QStringLiteral("This computer has no %1 encoder: “%2” cannot be exported.").arg(d.audioCodec, d.name);
    return std::nullopt;
}

QRect pictureRect(QSize programme, QSize frame)
{
    if (frame.width() <= 0 || frame.height() <= 0)
        return {};
    if (programme.width() <= 0 || programme.height() <= 0)
        return {QPoint(0, 0), frame};
    const double scale = std::min(double(frame.width()) / programme.width(), double(frame.height()) / programme.height());
    const auto even = [](double v, int most) {
        return std::clamp(int(std::lround(v / 2.0)) * 2, 2, std::max(2, most));
    };
    const int w = even(programme.width() * scale, frame.width());
    const int h = even(programme.height() * scale, frame.height());
    const int x = (frame.width() - w) / 2 / 2 * 2;
    const int y = (frame.height() - h) / 2 / 2 * 2;
    return {x, y, w, h};
}

QString shapeNotice(QSize programme, const ExportDestination& destination)
{
    const QSize frame = frameSize(destination);
    if (frame.isEmpty() || programme.isEmpty())
        return {};
    const QRect r = pictureRect(programme, frame);
    if (r.size() == frame)
        return {};
    const QString bars =
        r.width() < frame.width() ? QStringLiteral("left and right") : QStringLiteral("above and below");
    return QStringLiteral("The %1 timeline is fitted into the %2 frame of %3, with black bars %4.")
        .arg(sizeText(programme), sizeText(frame), destination.name, bars);
}

std::optional<double> loudnessTarget(const ExportDestination& destination)
{
    const double target = destination.loudnessTarget;
    if (!std::isfinite(target) || target >= 0 || target < -70)
        return std::nullopt;
    return target;
}

void apply(TimelineExportRequest& request, const ExportDestination& destination, QSize programme,
           MediaTime frameDuration)
{
    const QSize frame = frameSize(destination);
    const QSize drawn = programme.isEmpty() ? frame : programme;
    const QRect picture = pictureRect(drawn, frame);
    request.advanced = config(destination);
    request.renderSizeOverride = picture.size();
    request.movieFrameSize = frame == picture.size() ? std::nullopt : std::optional<QSize>(frame);
    request.colourSpace = colourSpace(destination);
    request.exactFrameDuration = frameDuration;
    // The loudness the card names is the loudness the file measures.
    request.loudnessTargetLUFS = loudnessTarget(destination);
    // The legacy fields say the same, for whatever still reads them.
    request.fileFormat = destination.fileExtension == QLatin1String("mov") ? ExportFileFormat::mov : ExportFileFormat::mp4;
}

} // namespace oryn::ExportDestinationEncoding
