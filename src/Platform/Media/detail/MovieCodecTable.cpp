/*
 * Translates the movie settings into FFmpeg's terms: muxer and encoder names, a test of which
 * codecs a container can store, and the rate, profile and speed options of an encoder. The
 * container test asks FFmpeg's tables first, fills their gaps with short lists, and in most cases
 * ends with a trial set-up of the real muxer in memory. Encoder configuration first writes the
 * rate fields common to all encoders, then branches on the encoder's name to add or clear what
 * that one needs. Nothing is kept between calls.
 */
#include "Platform/Media/detail/MovieCodecTable.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <QByteArray>

#include <algorithm>
#include <climits>

namespace oryn::media_detail::MovieCodecTable {

namespace {
using Settings = MovieEncoderSettings;
} // namespace

// The switch has no default, so a compiler can warn when a new container lacks a name; the last
// return only serves values outside the enumeration.
const char* muxerName(Settings::Container container)
{
    switch (container) {
    case Settings::Container::mp4: return "mp4";
    case Settings::Container::mov: return "mov";
    case Settings::Container::mkv: return "matroska";
    case Settings::Container::webm: return "webm";
    case Settings::Container::mxf: return "mxf";
    case Settings::Container::avi: return "avi";
    case Settings::Container::flv: return "flv";
    case Settings::Container::mpegts: return "mpegts";
    case Settings::Container::gif: return "gif";
    }
    return "mp4";
}

// Encoders are looked up by library name because FFmpeg may have several for one codec. The result
// is null when the FFmpeg build in use lacks the encoder, so callers must check it.
const AVCodec* videoEncoder(Settings::VideoEncoding codec)
{
    switch (codec) {
    case Settings::VideoEncoding::h264: return avcodec_find_encoder_by_name("libx264");
    case Settings::VideoEncoding::hevc: return avcodec_find_encoder_by_name("libx265");
    case Settings::VideoEncoding::av1:
        // SVT-AV1 is preferred; libaom is the fallback for builds without it.
        if (const AVCodec* svt = avcodec_find_encoder_by_name("libsvtav1"))
            return svt;
        return avcodec_find_encoder_by_name("libaom-av1");
    case Settings::VideoEncoding::vp9: return avcodec_find_encoder_by_name("libvpx-vp9");
    case Settings::VideoEncoding::prores: return avcodec_find_encoder_by_name("prores_ks");
    case Settings::VideoEncoding::dnxhd: return avcodec_find_encoder_by_name("dnxhd");
    case Settings::VideoEncoding::gif: return avcodec_find_encoder(AV_CODEC_ID_GIF);
    }
    return nullptr;
}

const char* audioEncoderName(Settings::AudioEncoding codec)
{
    switch (codec) {
    case Settings::AudioEncoding::aac: return "aac";
    case Settings::AudioEncoding::mp3: return "libmp3lame";
    case Settings::AudioEncoding::pcm24: return "pcm_s24le";
    case Settings::AudioEncoding::flac: return "flac";
    case Settings::AudioEncoding::opus: return "libopus";
    }
    return "aac";
}

const AVCodec* audioEncoder(Settings::AudioEncoding codec)
{
    return avcodec_find_encoder_by_name(audioEncoderName(codec));
}

namespace {

// Whether the muxer sets itself up for one stream of the codec: some refuse
// codecs their shared table lists (AV1 in QuickTime).
bool muxerAccepts(const AVOutputFormat* format, AVCodecID id)
{
    AVFormatContext* context = nullptr;
    if (avformat_alloc_output_context2(&context, format, nullptr, nullptr) < 0 || !context)
        return false;
    bool accepted = false;
    // The dynamic buffer gives the muxer something to write to in memory, so the trial touches no
    // file.
    if (AVStream* stream = avformat_new_stream(context, nullptr); stream && avio_open_dyn_buf(&context->pb) >= 0) {
        AVCodecParameters* p = stream->codecpar;
        p->codec_id = id;
        p->codec_type = avcodec_get_type(id);
        if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
            p->width = 320;
            p->height = 180;
            p->format = AV_PIX_FMT_YUV420P;
            stream->time_base = AVRational{1, 30};
        } else {
            p->sample_rate = 48000;
            av_channel_layout_default(&p->ch_layout, 2);
            p->frame_size = 1024;
            stream->time_base = AVRational{1, 48000};
        }
        AVDictionary* options = nullptr;
        // Normal compliance, the same level containerTakes asks for, so codecs the muxer holds to
        // be experimental are refused.
        av_dict_set(&options, "strict", "normal", 0);
        // Runs the muxer's own checks and initialisation without writing a header or packets.
        accepted = avformat_init_output(context, &options) >= 0;
        av_dict_free(&options);
        uint8_t* bytes = nullptr;
        // Closing hands the buffer over to the caller, even though its content is not wanted, so
        // it is freed here; the context's pointer is then cleared because what it pointed to is
        // gone.
        avio_close_dyn_buf(context->pb, &bytes);
        av_free(bytes);
        context->pb = nullptr;
    }
    avformat_free_context(context);
    return accepted;
}

} // namespace

bool containerTakes(Settings::Container container, AVCodecID id)
{
    // Null when this FFmpeg build has no such muxer, in which case the container takes nothing.
    const AVOutputFormat* format = av_guess_format(muxerName(container), nullptr, nullptr);
    if (!format || id == AV_CODEC_ID_NONE)
        return false;
    // Three outcomes: 1 for stored, 0 for not stored, negative when FFmpeg cannot tell. The
    // negative case is settled per container below.
    const int answer = avformat_query_codec(format, id, FF_COMPLIANCE_NORMAL);
    if (answer == 0)
        return false;
    // MXF keeps no table FFmpeg can query: what its muxer writes.
    if (answer < 0 && container == Settings::Container::mxf
        && !(id == AV_CODEC_ID_DNXHD || id == AV_CODEC_ID_PRORES || id == AV_CODEC_ID_H264
             || id == AV_CODEC_ID_PCM_S24LE))
        return false;
    // Nor does MPEG-TS: the codecs a live stream carries in it.
    if (answer < 0 && container == Settings::Container::mpegts)
        return id == AV_CODEC_ID_H264 || id == AV_CODEC_ID_HEVC || id == AV_CODEC_ID_AAC || id == AV_CODEC_ID_MP3;
    // For other containers an unknown answer counts as a no. DNxHD in MXF, for example, gets past
    // this line through the list above and goes on to the trial.
    if (answer < 0 && container != Settings::Container::mxf)
        return false;
    // AVI lists FLAC but cannot write its packets.
    if (container == Settings::Container::avi && id == AV_CODEC_ID_FLAC)
        return false;
    // A listed codec can still be refused when the muxer is set up, so the trial has the last
    // word.
    return muxerAccepts(format, id);
}

// Rate control, profile and speed of each encoder, as its own options name them.
void configureVideo(AVCodecContext* video, const Settings& s, const std::string& passLog)
{
    const char* name = video->codec->name;
    // The branches below go by the encoder actually chosen rather than the codec in the settings,
    // since AV1 can arrive here as either of two encoders with different options.
    const std::string encoder = name ? name : "";
    const bool rated = s.rateControl == Settings::RateControl::cbr || s.rateControl == Settings::RateControl::vbr;
    // A missing or tiny bitrate is raised to 10,000 bits per second, so a rated mode never runs
    // with a target of 0.
    const qint64 target = std::max<qint64>(s.videoBitrate, 10'000);
    if (rated) {
        video->bit_rate = target;
        if (s.rateControl == Settings::RateControl::cbr) {
            // Equal minimum and maximum pin the rate, with a buffer of one second's worth of bits.
            video->rc_min_rate = target;
            video->rc_max_rate = target;
            video->rc_buffer_size = int(std::min<qint64>(target, INT_MAX));
        } else {
            // The ceiling never falls below the target: a target of 8,000,000 with a maximum of
            // 5,000,000 gives a ceiling of 8,000,000 and a buffer of 16,000,000 bits, two seconds'
            // worth. The buffer field is an int, hence the clamp.
            const qint64 ceiling = std::max(s.maxVideoBitrate, target);
            video->rc_max_rate = ceiling;
            video->rc_buffer_size = int(std::min<qint64>(ceiling * 2, INT_MAX));
        }
    } else if (s.maxVideoBitrate > 0) {
        // The quality modes have no target, but a given maximum still caps their peaks.
        video->rc_max_rate = s.maxVideoBitrate;
        video->rc_buffer_size = int(std::min<qint64>(s.maxVideoBitrate, INT_MAX));
    }
    if (s.pass == 1)
        video->flags |= AV_CODEC_FLAG_PASS1;
    else if (s.pass == 2)
        video->flags |= AV_CODEC_FLAG_PASS2;
    void* priv = video->priv_data;
    const QByteArray profile = s.profile.toLatin1();
    if (encoder == "libx264") {
        av_opt_set(priv, "preset", s.speedPreset.toLatin1().constData(), 0);
        if (!rated)
            av_opt_set_double(priv, s.rateControl == Settings::RateControl::constantQuantizer ? "qp" : "crf", s.quality,
                              0);
        // Constant-rate HRD signalling relies on the equal rates and the buffer size set above.
        if (s.rateControl == Settings::RateControl::cbr)
            av_opt_set(priv, "nal-hrd", "cbr", 0);
        if (!s.tune.isEmpty())
            av_opt_set(priv, "tune", s.tune.toLatin1().constData(), 0);
        if (!profile.isEmpty())
            av_opt_set(priv, "profile", profile.constData(), 0);
        // The first pass writes this log and the second reads it, so both runs need the same path.
        if (s.pass > 0)
            av_opt_set(priv, "stats", passLog.c_str(), 0);
    } else if (encoder == "libx265") {
        av_opt_set(priv, "preset", s.speedPreset.toLatin1().constData(), 0);
        std::string params = "log-level=error";
        if (!rated)
            av_opt_set_double(priv, "crf", s.quality, 0);
        // x265 takes these settings as one colon-separated string: quality 23 with a constant
        // quantizer in pass 2 gives "log-level=error:qp=23:pass=2:stats=" followed by the log
        // path.
        if (s.rateControl == Settings::RateControl::constantQuantizer)
            params += ":qp=" + std::to_string(s.quality);
        if (s.rateControl == Settings::RateControl::cbr)
            params += ":strict-cbr=1";
        if (s.pass > 0)
            params += ":pass=" + std::to_string(s.pass) + ":stats=" + passLog;
        av_opt_set(priv, "x265-params", params.c_str(), 0);
        if (!profile.isEmpty())
            av_opt_set(priv, "profile", profile.constData(), 0);
        // Apple's players expect HEVC in MP4 and QuickTime files under this tag rather than
        // "hev1".
        video->codec_tag = MKTAG('h', 'v', 'c', '1');
    } else if (encoder == "libsvtav1") {
        av_opt_set_int(priv, "preset", 10, 0);
        // The quality number is shifted onto AV1's longer scale, which ends at 63: 23 becomes 33,
        // and 60 is held at 63.
        if (!rated)
            av_opt_set_int(priv, s.rateControl == Settings::RateControl::constantQuantizer ? "qp" : "crf",
                           std::clamp(s.quality + 10, 1, 63), 0);
        else
            av_opt_set_int(priv, "rc", s.rateControl == Settings::RateControl::cbr ? 2 : 1, 0);
    } else if (encoder == "libaom-av1" || encoder == "libvpx-vp9") {
        av_opt_set_int(priv, "cpu-used", encoder == "libaom-av1" ? 8 : 5, 0);
        av_opt_set_int(priv, "row-mt", 1, 0);
        if (!rated) {
            // With a bitrate of 0 the crf value alone steers quality; any other bitrate would act
            // as a limit on it. Here 23 becomes 35.
            video->bit_rate = 0;
            av_opt_set_int(priv, "crf", std::clamp(s.quality + 12, 0, 63), 0);
        }
    } else if (encoder == "prores_ks") {
        av_opt_set(priv, "profile", profile.isEmpty() ? "standard" : profile.constData(), 0);
        // A picture-quality codec: its size follows its profile, not a rate.
        video->bit_rate = 0;
        // Clears what the common rate code above may already have set.
        video->rc_max_rate = 0;
        video->rc_buffer_size = 0;
    } else if (encoder == "dnxhd") {
        // The default is a DNxHR profile, which works at any picture size, whereas the older DNxHD
        // profiles are tied to fixed sizes and rates.
        av_opt_set(priv, "profile", profile.isEmpty() ? "dnxhr_sq" : profile.constData(), 0);
        video->bit_rate = 0;
        video->rc_max_rate = 0;
        video->rc_buffer_size = 0;
    } else if (encoder == "gif") {
        // Palette pictures, losslessly packed: there is no rate to aim at.
        video->bit_rate = 0;
        video->rc_max_rate = 0;
        video->rc_buffer_size = 0;
    }
}

} // namespace oryn::media_detail::MovieCodecTable
