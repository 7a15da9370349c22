#include "Platform/Media/MediaFileFacts.h"

#include "Platform/Media/ContainerTags.h"
#include "Platform/Media/detail/FfmpegInput.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

std::optional<QString> tag(const QHash<QString, QString>& tags, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (const QString value = tags.value(QString::fromLatin1(key)); !value.isEmpty())
            return value.left(200);
    return std::nullopt;
}

std::optional<QString> codecName(const AVCodecParameters* parameters)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(parameters->codec_id);
    if (!descriptor)
        return std::nullopt;
    return QString::fromUtf8(descriptor->long_name ? descriptor->long_name : descriptor->name);
}

// The QuickTime file family shares one demuxer (and its long name, "QuickTime /
// MOV"): the file's major brand says which member it is, else its extension.
QString quickTimeFamilyName(const QString& brand, const QString& suffix)
{
    const QString b = brand.trimmed().toLower();
    if (b == u"qt")
        return QStringLiteral("QuickTime");
    if (b.startsWith(u"3gp") || b.startsWith(u"3ge") || b.startsWith(u"3gg"))
        return QStringLiteral("3GPP");
    if (b.startsWith(u"3g2"))
        return QStringLiteral("3GPP2");
    if (b == u"m4a" || b == u"m4b")
        return QStringLiteral("MPEG-4 Audio");
    if (b.startsWith(u"mj2") || b.startsWith(u"mjp2"))
        return QStringLiteral("Motion JPEG 2000");
    if (!b.isEmpty())
        return QStringLiteral("MPEG-4");
    if (suffix == u"mov" || suffix == u"qt")
        return QStringLiteral("QuickTime");
    if (suffix == u"3gp")
        return QStringLiteral("3GPP");
    if (suffix == u"3g2")
        return QStringLiteral("3GPP2");
    if (suffix == u"m4a")
        return QStringLiteral("MPEG-4 Audio");
    return QStringLiteral("MPEG-4");
}

// Matroska and WebM share one demuxer too; the EBML header's document type tells
// them apart ("webm" or "matroska").
QString matroskaFamilyName(AVIOContext* io)
{
    if (!io || avio_seek(io, 0, SEEK_SET) < 0)
        return QStringLiteral("Matroska");
    unsigned char head[64] = {};
    const int read = avio_read(io, head, int(sizeof head));
    const QByteArray bytes(reinterpret_cast<const char*>(head), std::max(read, 0));
    // The DocType element: id 0x4282, then its size as a one-byte vint (0x80 | n).
    const qsizetype at = bytes.indexOf(QByteArray::fromHex("4282"));
    if (at >= 0 && at + 2 < bytes.size()) {
        const int size = static_cast<unsigned char>(bytes[at + 2]) & 0x7f;
        if (bytes.mid(at + 3, size) == "webm")
            return QStringLiteral("WebM");
    }
    return QStringLiteral("Matroska");
}

QString containerName(AVFormatContext* context, const QHash<QString, QString>& tags, const QString& path)
{
    const QString name = QString::fromUtf8(context->iformat->name);
    if (name.startsWith(u"mov,"))
        return quickTimeFamilyName(tags.value(QStringLiteral("major_brand")), QFileInfo(path).suffix().toLower());
    if (name.startsWith(u"matroska"))
        return matroskaFamilyName(context->pb);
    return QString::fromUtf8(context->iformat->long_name ? context->iformat->long_name : context->iformat->name);
}

} // namespace

std::expected<MediaFileFacts, MediaError> MediaFileFacts::read(const QString& path)
{
    auto input = media_detail::openLocalInput(path);
    if (!input)
        return std::unexpected(input.error());
    AVFormatContext* context = input->get();
    MediaFileFacts facts;
    if (const int video = media_detail::firstVideoTrack(context); video >= 0) {
        const AVStream* stream = context->streams[video];
        const AVCodecParameters* p = stream->codecpar;
        facts.videoCodec = codecName(p);
        if (p->width > 0 && p->height > 0)
            facts.frameSize = QSize(p->width, p->height);
        const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
        if (rate.num > 0 && rate.den > 0 && std::isfinite(av_q2d(rate)))
            facts.frameRate = av_q2d(rate);
        if (p->color_space != AVCOL_SPC_UNSPECIFIED)
            if (const char* name = av_color_space_name(p->color_space))
                facts.colorSpace = QString::fromLatin1(name);
        switch (p->field_order) {
        case AV_FIELD_PROGRESSIVE: facts.fieldOrder = QStringLiteral("Progressive"); break;
        case AV_FIELD_TT:
        case AV_FIELD_TB: facts.fieldOrder = QStringLiteral("Top field first"); break;
        case AV_FIELD_BB:
        case AV_FIELD_BT: facts.fieldOrder = QStringLiteral("Bottom field first"); break;
        default: break;
        }
        if (const AVPixFmtDescriptor* pixels = av_pix_fmt_desc_get(AVPixelFormat(p->format)))
            facts.hasAlpha = (pixels->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
    }
    if (const int audio = media_detail::firstAudioTrack(context); audio >= 0) {
        const AVCodecParameters* p = context->streams[audio]->codecpar;
        facts.audioCodec = codecName(p);
        if (p->sample_rate > 0)
            facts.sampleRate = p->sample_rate;
        // Lossy codecs have no sample depth of their own; a container's sample-size
        // field (16 for every AAC track in MP4) would say one all the same.
        if (p->bits_per_raw_sample > 0)
            facts.bitDepth = p->bits_per_raw_sample;
        else if (const int pcm = av_get_bits_per_sample(p->codec_id); pcm > 0)
            facts.bitDepth = pcm;
        if (p->ch_layout.nb_channels > 0)
            facts.channels = p->ch_layout.nb_channels;
    }
    const QFileInfo file(path);
    if (file.isFile())
        facts.fileSize = file.size();
    const QHash<QString, QString> tags = ContainerTags::read(path);
    facts.format = containerName(context, tags, path);
    if (const auto created = tag(tags, {"creation_time", "date"})) {
        QDateTime when = QDateTime::fromString(*created, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(*created, Qt::ISODate);
        if (when.isValid())
            facts.creationTime = when.toUTC();
    }
    const auto make = tag(tags, {"make"});
    const auto model = tag(tags, {"model"});
    if (make || model)
        facts.camera = QString(make.value_or(QString()) + u' ' + model.value_or(QString())).trimmed();
    facts.reel = tag(tags, {"reel_name", "reel"});
    facts.scene = tag(tags, {"scene"});
    facts.take = tag(tags, {"take"});
    return facts;
}

} // namespace oryn
