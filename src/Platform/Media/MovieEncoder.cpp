/*
 * Writes a movie file with libavformat and libavcodec from pictures and sound. open() checks the
 * settings, starts the encoders, adds the streams and writes the header, after which streams and
 * tags are fixed. Each picture is then brought to the output size and pixel format by the shortest
 * route that fits, numbered from one running index that is also its timestamp, and encoded; the
 * packets go into the container at once. finish() flushes what still waits and writes the trailer,
 * without which the file is incomplete. All state sits in one State that has no lock, so calls
 * must not overlap.
 */
#include "Platform/Media/MovieEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include "Platform/Media/MediaLibraryLog.h"
#include "Platform/Media/detail/FfmpegInput.h"
#include "Platform/Media/detail/MovieAudioTrack.h"
#include "Platform/Media/detail/MovieCodecTable.h"
#include "Platform/Media/detail/RgbToYuv420.h"
#include "Platform/Media/detail/SliceScaler.h"
#include "Platform/Media/detail/WideGamut.h"

#include <QFile>

#include <array>
#include <climits>
#include <cmath>
#include <string>

namespace oryn {

namespace {

using Settings = MovieEncoderSettings;
using namespace media_detail::MovieCodecTable;

// An unknown code still gives a generic message, since av_strerror() fills the buffer either way.
QString ffError(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return QString::fromUtf8(buffer);
}

} // namespace

QString MovieEncoder::oddSizeMessage(QSize size)
{
    return QStringLiteral("The picture size %1 × %2 cannot be encoded: width and height must be even numbers of at "
                          "least 2 pixels.")
        .arg(size.width())
        .arg(size.height());
}

QString MovieEncoder::encoderName(MovieEncoderSettings::VideoEncoding codec)
{
    const AVCodec* encoder = videoEncoder(codec);
    return encoder ? QString::fromLatin1(encoder->name) : QString();
}

QString MovieEncoder::encoderName(MovieEncoderSettings::AudioEncoding codec)
{
    return QString::fromLatin1(audioEncoderName(codec));
}

// Compares by the id of the encoder found here, so without an encoder the answer is false even if
// the container could hold the format.
bool MovieEncoder::containerHolds(Settings::Container container, Settings::VideoEncoding codec)
{
    const AVCodec* encoder = videoEncoder(codec);
    return encoder && containerTakes(container, encoder->id);
}

bool MovieEncoder::containerHolds(Settings::Container container, Settings::AudioEncoding codec)
{
    const AVCodec* encoder = audioEncoder(codec);
    return encoder && containerTakes(container, encoder->id);
}

// Picks the listed rate nearest to `rate`. With a list of 48000 and 44100, a request for 50000
// gives 48000, which is 2000 away and not 5900. On a tie the earlier entry stays. Without an
// encoder or a list the rate comes back as it is. A 0 ends the list.
int MovieEncoder::supportedSampleRate(Settings::AudioEncoding codec, int rate)
{
    const AVCodec* encoder = audioEncoder(codec);
    if (!encoder || !encoder->supported_samplerates)
        return rate;
    int best = encoder->supported_samplerates[0];
    for (const int* r = encoder->supported_samplerates; *r; ++r)
        if (std::abs(*r - rate) < std::abs(best - rate) || (*r == rate))
            best = *r;
    return best;
}

// The largest channel count among the encoder's layouts, cut to 8. Without a list, 2 is assumed
// for MP3 and 8 for the rest. openAudio() clamps the wanted count to this.
int MovieEncoder::maxChannels(Settings::AudioEncoding codec)
{
    const AVCodec* encoder = audioEncoder(codec);
    if (!encoder || !encoder->ch_layouts)
        return codec == Settings::AudioEncoding::mp3 ? 2 : 8;
    int most = 0;
    for (const AVChannelLayout* l = encoder->ch_layouts; l->nb_channels; ++l)
        most = std::max(most, l->nb_channels);
    return std::min(most, 8);
}

// Holds what one export owns and releases it in the destructor, so open() can return at any
// failing step without cleaning up by hand. `audio` and its stream stay null without sound;
// `coverStream` is set only while a cover packet is still to be written after the header. The
// object must not move in memory, because libavformat's interrupt callback holds its address.
struct MovieEncoder::State {
    MovieEncoderSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVStream* coverStream = nullptr;
    media_detail::SliceScaler scaler;
    media_detail::MovieAudioTrack audioTrack;
    AVFrame* videoFrame = nullptr;
    // Reused for the output of both encoders; it is blank between uses.
    AVPacket* packet = nullptr;
    // Number of the next picture, skipped ones included.
    qint64 videoIndex = 0;
    /// First-pass statistics of encoders that hand them out (VP9, libaom).
    std::string passStats;
    bool headerWritten = false;
    // Set as finish() ends the video stream, so that the destructor does not send the end a second
    // time.
    bool videoFlushed = false;
    /// GIF: pictures at the output size waiting for their stretch's palette.
    QList<QImage> gifPending;
    int gifStretch = 1;

    bool isGif() const { return settings.codec == MovieEncoderSettings::VideoEncoding::gif; }

    ~State()
    {
        media_detail::freeOutputFormat(format);
        // openVideo() allocated the statistics, so they are freed here and not left to the codec
        // context.
        if (video)
            av_freep(&video->stats_in);
        // SVT-AV1 waits for the end of its stream before it lets go of its threads:
        // an encoder closed without one (a failed header, a cancelled export) would
        // never return. Ending the stream first costs the others nothing.
        // SVT-AV1 also waits for a first picture before its end: it gets a blank one.
        if (video && avcodec_is_open(video) && !videoFlushed && packet) {
            if (videoIndex == 0 && videoFrame && av_frame_make_writable(videoFrame) >= 0) {
                videoFrame->pts = 0;
                avcodec_send_frame(video, videoFrame);
            }
            // A null frame ends the stream. The encoder then hands out what it was holding back,
            // and these packets are dropped.
            if (avcodec_send_frame(video, nullptr) >= 0)
                while (avcodec_receive_packet(video, packet) >= 0)
                    av_packet_unref(packet);
        }
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        av_frame_free(&videoFrame);
        av_packet_free(&packet);
    }

    // Moves the packets the encoder has ready into the container. One frame may yield no packet or
    // several, hence the loop. EAGAIN means the encoder wants more input and EOF that it has
    // ended; both are the normal way out, and other negative codes are errors.
    std::expected<void, QString> drain(AVCodecContext* codec, AVStream* stream)
    {
        while (true) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return {};
            if (r < 0)
                return std::unexpected(ffError(r));
            // The muxer may choose another time base for the stream as it writes the header. With
            // an encoder base of 20/600 and a stream base of 1/15360, timestamp 30 becomes 30 × 20
            // × 15360 / 600 = 15360, which is one second in both.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, on failure too, so nothing
            // has to be released before the next round.
            const int w = av_interleaved_write_frame(format, packet);
            if (w < 0)
                return std::unexpected(ffError(w));
        }
    }

    // Sends one frame, or the end of the stream if `frame` is null, and drains at once. Packets
    // left inside would sooner or later make the encoder refuse the next frame with EAGAIN.
    std::expected<void, QString> encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        const int r = avcodec_send_frame(codec, frame);
        if (r < 0)
            return std::unexpected(ffError(r));
        return drain(codec, stream);
    }

    // Picture codecs (ProRes) write the tags of each frame, not the encoder's.
    void tagColours(AVFrame* frame) const
    {
        frame->color_primaries = video->color_primaries;
        frame->color_trc = video->color_trc;
        frame->colorspace = video->colorspace;
        frame->color_range = video->color_range;
    }

    // Encodes the reused picture frame once it has been filled.
    std::expected<void, QString> encodeOwnFrame()
    {
        // Comes before the index moves on, because the caption pair is looked up by `videoIndex`.
        const bool captioned = attachCaptions(videoFrame);
        videoFrame->pts = videoIndex++;
        auto result = encode(video, videoStream, videoFrame);
        // The frame is reused for the next picture.
        if (captioned)
            av_frame_remove_side_data(videoFrame, AV_FRAME_DATA_A53_CC);
        return result;
    }

    // The frame's A/53 caption data: one CEA-608 pair of field 1 (cc_type 0).
    bool attachCaptions(AVFrame* frame) const
    {
        const bool carries = settings.codec == MovieEncoderSettings::VideoEncoding::h264
            || settings.codec == MovieEncoderSettings::VideoEncoding::hevc;
        // The list holds one pair per picture index: a skipped picture uses up its pair, and
        // pictures past the end of the list get none.
        if (!carries || videoIndex >= settings.closedCaptions.size())
            return false;
        const quint16 pair = settings.closedCaptions[videoIndex];
        AVFrameSideData* data = av_frame_new_side_data(frame, AV_FRAME_DATA_A53_CC, 3);
        if (!data)
            return false;
        data->data[0] = 0xFC; // marker bits, cc_valid, field 1
        // High byte first: a pair of 0x1234 is stored as 0x12, 0x34.
        data->data[1] = uint8_t(pair >> 8);
        data->data[2] = uint8_t(pair & 0xFF);
        return true;
    }

    // Converts a picture described by `setup`'s source fields into the reused frame
    // at the output size and pixel format, video-range BT.709, and encodes it.
    std::expected<void, QString> scaleAndEncode(media_detail::SliceScaler::Setup setup, const uint8_t* const planes[4],
                                                const int strides[4])
    {
        setup.targetWidth = video->width;
        setup.targetHeight = video->height;
        setup.targetFormat = video->pix_fmt;
        setup.flags = SWS_BICUBIC;
        // Has to be the matrix that openVideo() wrote into the tags: Rec. 2020 has its own, while
        // Display P3 keeps Rec. 709's. Otherwise players would decode the colours wrongly.
        setup.targetColorspace =
            settings.colourSpace == MovieEncoderSettings::ColourSpace::rec2020 ? SWS_CS_BT2020 : SWS_CS_ITU709;
        setup.targetFullRange = false;
        // The encoder may still hold the buffers of an earlier picture. This gives the frame
        // buffers of its own in that case, so that a picture waiting to be encoded is not painted
        // over.
        if (av_frame_make_writable(videoFrame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        // The fourth plane is the alpha of a format that has one.
        uint8_t* const target[4] = {videoFrame->data[0], videoFrame->data[1], videoFrame->data[2], videoFrame->data[3]};
        const int targetStrides[4] = {videoFrame->linesize[0], videoFrame->linesize[1], videoFrame->linesize[2],
                                      videoFrame->linesize[3]};
        if (!scaler.scale(setup, planes, strides, target, targetStrides))
            return std::unexpected(QStringLiteral("Cannot convert pictures"));
        return encodeOwnFrame();
    }

    // libavformat calls this while it blocks on input or output, and a 1 makes it give up.
    // `opaque` is the State that open() registered. Without an `interrupted` function the answer
    // is 0.
    static int interruptRequested(void* opaque)
    {
        const auto* state = static_cast<const State*>(opaque);
        return state->settings.interrupted && state->settings.interrupted() ? 1 : 0;
    }

    std::expected<void, QString> openVideo(const AVCodec* codec);
    std::expected<void, QString> openAudio();
    std::expected<void, QString> writeGifPicture(const QImage& picture);
    std::expected<void, QString> flushGifStretch();
    void addChapters();
    std::expected<void, QString> addCover();
    std::expected<void, QString> writeCover();
};

// Sets up the video encoder, adds its stream and prepares the reused frame. The encoder's options
// must be in place before avcodec_open2(), and the stream's parameters are copied only after it,
// because opening fills in the codec headers they contain.
std::expected<void, QString> MovieEncoder::State::openVideo(const AVCodec* codec)
{
    // A GIF's pictures are palette indices, whatever the settings name.
    const AVPixelFormat pixelFormat =
        isGif() ? AV_PIX_FMT_PAL8 : av_get_pix_fmt(settings.pixelFormat.toLatin1().constData());
    if (pixelFormat == AV_PIX_FMT_NONE)
        return std::unexpected(QStringLiteral("Unknown pixel format %1").arg(settings.pixelFormat));
    packet = av_packet_alloc();
    if (!packet)
        return std::unexpected(QStringLiteral("Cannot allocate packets"));
    video = avcodec_alloc_context3(codec);
    video->width = settings.size.width();
    video->height = settings.size.height();
    video->pix_fmt = pixelFormat;
    // One tick lasts one picture, so a picture's index serves as its timestamp. A frame duration
    // of 20 at 600 gives a time base of 20/600 and a rate of 600/20, or 30 pictures a second.
    video->time_base = AVRational{int(settings.frameDuration.value), settings.frameDuration.timescale};
    video->framerate = AVRational{settings.frameDuration.timescale, int(settings.frameDuration.value)};
    // Rec. 709 is the starting point. Display P3 replaces only the primaries, Rec. 2020 the
    // transfer curve and the matrix too. The conversions in writeVideo() and scaleAndEncode()
    // follow the same split, so a change here needs one there.
    video->color_primaries = AVCOL_PRI_BT709;
    video->color_trc = AVCOL_TRC_BT709;
    video->colorspace = AVCOL_SPC_BT709;
    video->color_range = AVCOL_RANGE_MPEG;
    if (settings.colourSpace == Settings::ColourSpace::displayP3) {
        video->color_primaries = AVCOL_PRI_SMPTE432;
    } else if (settings.colourSpace == Settings::ColourSpace::rec2020) {
        video->color_primaries = AVCOL_PRI_BT2020;
        video->color_trc = AVCOL_TRC_BT2020_10;
        video->colorspace = AVCOL_SPC_BT2020_NCL;
    }
    // Containers such as MP4 keep the codec headers once, in the file's own header, and the
    // encoder has to know this before it opens.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (settings.stripMetadata)
        video->flags |= AV_CODEC_FLAG_BITEXACT;
    const std::string passLog = QFile::encodeName(settings.passLogFile).toStdString();
    // Runs before the thread count and keyframe distance are set, so the values set below win over
    // its choice.
    configureVideo(video, settings, passLog);
    // libavcodec's own default is one thread; 0 there lets the encoder take the
    // machine's cores, as "the encoder's choice" means.
    video->thread_count = std::max(settings.threads, 0);
    // Equal bounds ask for a fixed distance: 48 means a keyframe after each 48 pictures. With 0,
    // the distance stays as configureVideo() or the encoder chose it.
    if (settings.keyframeInterval > 0) {
        video->gop_size = settings.keyframeInterval;
        video->keyint_min = settings.keyframeInterval;
    }
    // x264 and x265 handle their statistics file themselves. The other encoders take the text
    // through `stats_in`, from the file that finish() wrote in the first pass.
    const bool keepsOwnLog = std::string(codec->name) == "libx264" || std::string(codec->name) == "libx265";
    if (settings.pass == 2 && !keepsOwnLog) {
        QFile log(settings.passLogFile);
        if (!log.open(QIODevice::ReadOnly))
            return std::unexpected(QStringLiteral("The first pass left no statistics"));
        const QByteArray stats = log.readAll();
        // One byte longer than the file and zeroed, because `stats_in` is read as a terminated
        // string.
        video->stats_in = static_cast<char*>(av_mallocz(size_t(stats.size()) + 1));
        if (!video->stats_in)
            return std::unexpected(QStringLiteral("Cannot read the first pass's statistics"));
        std::copy(stats.begin(), stats.end(), video->stats_in);
    }
    if (int r = avcodec_open2(video, codec, nullptr); r < 0)
        return std::unexpected(
            QStringLiteral("Cannot start the %1 encoder: %2").arg(QString::fromLatin1(codec->name), ffError(r)));
    videoStream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(videoStream->codecpar, video);
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    videoFrame = av_frame_alloc();
    videoFrame->format = video->pix_fmt;
    videoFrame->width = video->width;
    videoFrame->height = video->height;
    tagColours(videoFrame);
    // Measures the buffers from the format and size set above, so those must come first.
    if (av_frame_get_buffer(videoFrame, 0) < 0)
        return std::unexpected(QStringLiteral("Cannot allocate video frames"));
    return {};
}

// Fits the sound to what the encoder can do instead of refusing it: the nearest sample rate, the
// encoder's first sample format and a channel count from 1 up to its limit. Asking MP3 for 6
// channels thus gives 2. As in openVideo(), the stream's parameters are copied after the encoder
// has opened.
std::expected<void, QString> MovieEncoder::State::openAudio()
{
    const AVCodec* codec = audioEncoder(settings.audioCodec);
    if (!codec)
        return std::unexpected(QStringLiteral("No %1 encoder").arg(encoderName(settings.audioCodec)));
    audio = avcodec_alloc_context3(codec);
    audio->sample_rate = supportedSampleRate(settings.audioCodec, settings.sampleRate);
    audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    const int channels = std::clamp(settings.channels, 1, maxChannels(settings.audioCodec));
    // The usual layout for that many channels. It stays if the encoder lists no layouts, or none
    // with this count.
    av_channel_layout_default(&audio->ch_layout, channels);
    // An encoder with a list of layouts gets the one of that many channels it knows.
    if (codec->ch_layouts) {
        for (const AVChannelLayout* l = codec->ch_layouts; l->nb_channels; ++l) {
            if (av_channel_layout_compare(l, &audio->ch_layout) == 0)
                break;
            if (l->nb_channels == channels) {
                // A layout can own memory, so the old one is released before it is replaced.
                av_channel_layout_uninit(&audio->ch_layout);
                av_channel_layout_copy(&audio->ch_layout, l);
                break;
            }
        }
    }
    // These two do not compress to a target rate; their size follows from the sound itself.
    if (settings.audioCodec != Settings::AudioEncoding::pcm24 && settings.audioCodec != Settings::AudioEncoding::flac)
        audio->bit_rate = settings.audioBitrate;
    // One tick is one sample, so a second at 48000 Hz is 48000 ticks.
    audio->time_base = AVRational{1, audio->sample_rate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (settings.stripMetadata)
        audio->flags |= AV_CODEC_FLAG_BITEXACT;
    if (int r = avcodec_open2(audio, codec, nullptr); r < 0)
        return std::unexpected(
            QStringLiteral("Cannot start the %1 encoder: %2").arg(QString::fromLatin1(codec->name), ffError(r)));
    audioStream = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    audioStream->time_base = audio->time_base;
    return audioTrack.open(audio);
}

// Builds the chapter list in memory from libav's allocator, because libavformat frees it along
// with the context. If an allocation fails, the remaining chapters are left out and the export
// goes on. Has to run before the header is written.
void MovieEncoder::State::addChapters()
{
    if (settings.chapters.isEmpty())
        return;
    format->chapters = static_cast<AVChapter**>(av_calloc(size_t(settings.chapters.size()), sizeof(AVChapter*)));
    if (!format->chapters)
        return;
    for (const MovieEncoderSettings::Chapter& c : settings.chapters) {
        auto* chapter = static_cast<AVChapter*>(av_mallocz(sizeof(AVChapter)));
        if (!chapter)
            return;
        chapter->id = format->nb_chapters + 1;
        chapter->time_base = AVRational{1, 1000};
        // In milliseconds: 12.3456 seconds is rounded to 12346.
        chapter->start = std::llround(c.startSeconds * 1000.0);
        // At least one tick long: a chapter from 5 to 5 seconds runs from 5000 to 5001, and an end
        // before the start is corrected the same way.
        chapter->end = std::max<int64_t>(chapter->start + 1, std::llround(c.endSeconds * 1000.0));
        if (!c.title.isEmpty())
            av_dict_set(&chapter->metadata, "title", c.title.toUtf8().constData(), 0);
        // The count grows only with a finished entry, so it never covers an empty slot.
        format->chapters[format->nb_chapters++] = chapter;
    }
}

// Decodes the JPEG only to check it and to learn its size; the bytes go into the file unchanged.
// Data that cannot be decoded means a movie without a cover, not a failed export. Outside Matroska
// the new stream has no content until writeCover() runs.
std::expected<void, QString> MovieEncoder::State::addCover()
{
    const QImage picture = QImage::fromData(settings.coverJpeg, "JPEG");
    if (picture.isNull())
        return {};
    coverStream = avformat_new_stream(format, nullptr);
    if (!coverStream)
        return std::unexpected(QStringLiteral("Cannot add the thumbnail"));
    if (settings.container == Settings::Container::mkv) {
        // Matroska keeps pictures as attachments.
        coverStream->codecpar->codec_type = AVMEDIA_TYPE_ATTACHMENT;
        coverStream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
        const auto size = size_t(settings.coverJpeg.size());
        // libav requires zeroed padding behind `extradata`, because its readers may run past the
        // end. The size set below leaves the padding out.
        coverStream->codecpar->extradata = static_cast<uint8_t*>(av_mallocz(size + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!coverStream->codecpar->extradata)
            return std::unexpected(QStringLiteral("Cannot add the thumbnail"));
        std::copy(settings.coverJpeg.begin(), settings.coverJpeg.end(), coverStream->codecpar->extradata);
        coverStream->codecpar->extradata_size = int(size);
        av_dict_set(&coverStream->metadata, "filename", "cover.jpg", 0);
        av_dict_set(&coverStream->metadata, "mimetype", "image/jpeg", 0);
        coverStream = nullptr; // nothing to write after the header
        return {};
    }
    // Marks a still picture that belongs to the file, so that players do not take it for a second
    // video track.
    coverStream->disposition = AV_DISPOSITION_ATTACHED_PIC;
    coverStream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
    coverStream->codecpar->codec_id = AV_CODEC_ID_MJPEG;
    coverStream->codecpar->width = picture.width();
    coverStream->codecpar->height = picture.height();
    coverStream->time_base = AVRational{1, 90000};
    return {};
}

// Sends the cover as the single packet of its stream, which is possible only once the header is
// written. av_write_frame() bypasses the interleaving queue and leaves the packet with its caller,
// so it is freed here on success and on failure.
std::expected<void, QString> MovieEncoder::State::writeCover()
{
    if (!coverStream)
        return {};
    AVPacket* cover = av_packet_alloc();
    if (!cover || av_new_packet(cover, int(settings.coverJpeg.size())) < 0) {
        av_packet_free(&cover);
        return std::unexpected(QStringLiteral("Cannot add the thumbnail"));
    }
    std::copy(settings.coverJpeg.begin(), settings.coverJpeg.end(), cover->data);
    cover->stream_index = coverStream->index;
    cover->flags |= AV_PKT_FLAG_KEY;
    const int r = av_write_frame(format, cover);
    av_packet_free(&cover);
    if (r < 0)
        return std::unexpected(ffError(r));
    return {};
}

MovieEncoder::MovieEncoder(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

MovieEncoder::~MovieEncoder() = default;

namespace {

// Tells whether an encoder really starts. H.264 and HEVC are tried out by opening them once at a
// small size; for the other codecs it is enough that an encoder is found. No picture is encoded.
bool opensHere(Settings::VideoEncoding codec)
{
    const AVCodec* encoder = videoEncoder(codec);
    if (!encoder)
        return false;
    if (codec != Settings::VideoEncoding::h264 && codec != Settings::VideoEncoding::hevc)
        return true;
    quietMediaLibraryLog();
    AVCodecContext* context = avcodec_alloc_context3(encoder);
    context->width = 64;
    context->height = 64;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->time_base = AVRational{1, 30};
    // An encoder without this option rejects it. The result is ignored, and the trial goes on with
    // the encoder's defaults.
    av_opt_set(context->priv_data, "preset", "ultrafast", 0);
    if (codec == MovieEncoderSettings::VideoEncoding::hevc)
        av_opt_set(context->priv_data, "x265-params", "log-level=none", 0);
    const bool ok = avcodec_open2(context, encoder, nullptr) >= 0;
    avcodec_free_context(&context);
    return ok;
}

} // namespace

bool MovieEncoder::isCodecAvailable(MovieEncoderSettings::VideoEncoding codec)
{
    // Asked on every redraw of a codec menu: opening an encoder once is enough.
    static const std::array<bool, 7> available = [] {
        std::array<bool, 7> all{};
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = opensHere(Settings::VideoEncoding(i));
        return all;
    }();
    const auto index = size_t(codec);
    return index < available.size() && available[index];
}

bool MovieEncoder::isCodecAvailable(MovieEncoderSettings::AudioEncoding codec)
{
    return audioEncoder(codec) != nullptr;
}

// Works in the order libavformat demands: context, streams, chapters and tags, output, header,
// cover. Everything hangs on `s`, so each early return releases what was made so far. The checks
// of size, encoder and container come before the output is opened, so refused settings do not
// touch an existing file.
std::expected<std::unique_ptr<MovieEncoder>, QString> MovieEncoder::open(const MovieEncoderSettings& settings)
{
    // 4:2:0 pictures halve both sides for colour; an odd side has no exact half.
    // Refused rather than silently cropped by a line or a column.
    if (!isEncodableSize(settings.size))
        return std::unexpected(oddSizeMessage(settings.size));
    const AVCodec* videoCodec = videoEncoder(settings.codec);
    if (!videoCodec)
        return std::unexpected(QStringLiteral("No encoder for this video codec here"));
    if (!containerTakes(settings.container, videoCodec->id)
        || (settings.withAudio && !containerHolds(settings.container, settings.audioCodec)))
        return std::unexpected(QStringLiteral("The container cannot hold these codecs"));
    auto s = std::make_unique<State>();
    s->settings = settings;
    const QByteArray path = QFile::encodeName(settings.path);
    if (int r = avformat_alloc_output_context2(&s->format, nullptr, muxerName(settings.container), path.constData());
        r < 0)
        return std::unexpected(ffError(r));
    if (settings.stripMetadata)
        s->format->flags |= AVFMT_FLAG_BITEXACT;
    if (auto e = s->openVideo(videoCodec); !e)
        return std::unexpected(e.error());
    if (settings.withAudio) {
        if (auto e = s->openAudio(); !e)
            return std::unexpected(e.error());
    }
    s->addChapters();
    // QuickTime keeps cover art only in the MP4 flavour of its metadata.
    if (!settings.coverJpeg.isEmpty()
        && (settings.container == Settings::Container::mp4 || settings.container == Settings::Container::mkv)) {
        if (auto e = s->addCover(); !e)
            return std::unexpected(e.error());
    }
    if (!settings.stripMetadata) {
        if (!settings.title.isEmpty())
            av_dict_set(&s->format->metadata, "title", settings.title.toUtf8().constData(), 0);
        if (settings.creationTime)
            av_dict_set(&s->format->metadata, "creation_time",
                        settings.creationTime->toUTC().toString(Qt::ISODateWithMs).toUtf8().constData(), 0);
    }
    if (settings.flushPackets)
        s->format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
    // Set before the output is opened, so that a stalled open can be broken off too. The address
    // stays valid at the end, because moving the unique_ptr does not move the State.
    s->format->interrupt_callback = AVIOInterruptCB{&State::interruptRequested, s.get()};
    // Pictures waiting for a palette take 4 bytes per pixel. Without a given number, a stretch is
    // as many as fit into 64 MiB: 1920 × 1080 needs 8294400 bytes a picture, and 67108864 /
    // 8294400 gives 8. A picture above the limit still gets a stretch of 1.
    if (settings.codec == Settings::VideoEncoding::gif)
        s->gifStretch = settings.gifPaletteFrames > 0
            ? settings.gifPaletteFrames
            : int(
                std::max<qint64>(1, (qint64(64) << 20) / (qint64(settings.size.width()) * settings.size.height() * 4)));
    // Only the protocols named: a path is never taken for a network address.
    AVDictionary* protocolOptions = nullptr;
    av_dict_set(&protocolOptions, "protocol_whitelist", settings.protocols.toLatin1().constData(), 0);
    for (const auto& [name, value] : settings.protocolOptions)
        av_dict_set(&protocolOptions, name.toLatin1().constData(), value.toUtf8().constData(), 0);
    const int opened =
        avio_open2(&s->format->pb, path.constData(), AVIO_FLAG_WRITE, &s->format->interrupt_callback, &protocolOptions);
    // avio_open2() leaves the entries it did not use in the dictionary, so it is freed whatever
    // the result.
    av_dict_free(&protocolOptions);
    if (opened < 0)
        return std::unexpected(ffError(opened));
    AVDictionary* options = nullptr;
    // The colour tags go into the container as well: a picture codec such as
    // ProRes carries none that players read.
    if (settings.container == Settings::Container::mp4 || settings.container == Settings::Container::mov)
        av_dict_set(&options, "movflags", settings.fastStart ? "+write_colr+faststart" : "+write_colr", 0);
    // For the GIF muxer 0 repeats for ever and -1 plays once.
    if (settings.container == Settings::Container::gif)
        av_dict_set(&options, "loop", settings.gifLoops ? "0" : "-1", 0);
    const int header = avformat_write_header(s->format, &options);
    av_dict_free(&options);
    if (header < 0)
        return std::unexpected(ffError(header));
    s->headerWritten = true;
    if (auto e = s->writeCover(); !e)
        return std::unexpected(e.error());
    return std::unique_ptr<MovieEncoder>(new MovieEncoder(std::move(s)));
}

// Only stores the picture, stretched to the output size and without alpha, until `gifStretch` of
// them wait. An error returned here can therefore concern an earlier picture than the one passed
// in.
std::expected<void, QString> MovieEncoder::State::writeGifPicture(const QImage& picture)
{
    const QSize size(video->width, video->height);
    QImage image =
        picture.size() == size ? picture : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    gifPending.append(std::move(image));
    if (gifPending.size() >= gifStretch)
        return flushGifStretch();
    return {};
}

// Makes the palette of the waiting pictures and encodes each against it; a
// palette that differs from the first stretch's goes into the file with its pictures.
std::expected<void, QString> MovieEncoder::State::flushGifStretch()
{
    if (gifPending.isEmpty())
        return {};
    const GifPalette palette = GifPalette::build(gifPending);
    for (const QImage& picture : std::as_const(gifPending)) {
        if (av_frame_make_writable(videoFrame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        // A PAL8 frame has one index per pixel in plane 0 and its table of 32-bit colours in plane
        // 1, so both are filled for each picture.
        palette.map(picture, settings.gifDither, videoFrame->data[0], videoFrame->linesize[0]);
        // Unused entries are opaque too: a clear entry would read as transparency.
        auto* colours = reinterpret_cast<uint32_t*>(videoFrame->data[1]);
        for (int i = 0; i < GifPalette::kMaxColours; ++i)
            colours[i] = i < palette.colours().size() ? (0xFF000000u | palette.colours()[i]) : 0xFF000000u;
        if (auto e = encodeOwnFrame(); !e)
            return e;
    }
    gifPending.clear();
    return {};
}

// Takes one of three routes: a GIF picture waits for its palette, a picture already at the output
// size goes through the direct 4:2:0 converter, and the rest go through the scaler, which copes
// with other sizes and pixel formats.
std::expected<void, QString> MovieEncoder::writeVideo(const QImage& frame)
{
    if (d->isGif())
        return d->writeGifPicture(frame);
    // On little-endian machines both formats lie in memory as B, G, R, A, the layout the scaler is
    // told of below. Alpha is kept for output formats that have it.
    QImage image = frame.format() == QImage::Format_RGB32 || frame.format() == QImage::Format_ARGB32
        ? frame
        : frame.convertToFormat(frame.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const Settings::ColourSpace space = d->settings.colourSpace;
    if (space != Settings::ColourSpace::rec709)
        media_detail::convertFromRec709(image, space == Settings::ColourSpace::rec2020
                                                   ? media_detail::WideGamut::rec2020
                                                   : media_detail::WideGamut::displayP3);
    // Our own converter writes Rec. 709's matrix, which P3 keeps and Rec. 2020 does not.
    if (image.width() == d->video->width && image.height() == d->video->height
        && d->video->pix_fmt == AV_PIX_FMT_YUV420P && space != Settings::ColourSpace::rec2020) {
        // Same size: our own converter, several times faster than a general scaler.
        if (av_frame_make_writable(d->videoFrame) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        media_detail::rgb32ToYuv420(image.constBits(), image.bytesPerLine(), image.width(), image.height(),
                                    d->videoFrame->data[0], d->videoFrame->linesize[0], d->videoFrame->data[1],
                                    d->videoFrame->linesize[1], d->videoFrame->data[2], d->videoFrame->linesize[2]);
        return d->encodeOwnFrame();
    }
    media_detail::SliceScaler::Setup setup;
    setup.sourceWidth = image.width();
    setup.sourceHeight = image.height();
    setup.sourceFormat = AV_PIX_FMT_BGRA;
    setup.sourceColorspace = SWS_CS_ITU709;
    // RGB uses 0 to 255 while the target is video range, so in 8 bits the scaler has to bring
    // black to 16 and white to 235.
    setup.sourceFullRange = true;
    const uint8_t* const planes[4] = {image.constBits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    return d->scaleAndEncode(setup, planes, strides);
}

// Spares the detour through RGB when the decoder's 4:2:0 planes can be used as they are or scaled.
// In the other cases the picture is rendered to an image and takes the RGB version above.
std::expected<void, QString> MovieEncoder::writeVideo(const VideoPicture& picture)
{
    const AVFrame* decoded = picture.decodedFrame();
    // A wider colour space is reached through RGB.
    if (d->isGif() || !decoded || decoded->format != AV_PIX_FMT_YUV420P
        || d->settings.colourSpace != Settings::ColourSpace::rec709)
        return writeVideo(picture.image());
    if (decoded->width == d->video->width && decoded->height == d->video->height
        && d->video->pix_fmt == AV_PIX_FMT_YUV420P) {
        // The decoder's pixels are what the encoder wants: hand over a reference.
        media_detail::FramePtr frame(av_frame_alloc());
        if (!frame || av_frame_ref(frame.get(), decoded) < 0)
            return std::unexpected(QStringLiteral("Cannot prepare a video frame"));
        // The new reference shares the pixels but has its own side data, timestamp and tags, so
        // the decoder's frame is not altered by these lines.
        d->attachCaptions(frame.get());
        frame->pts = d->videoIndex++;
        // An encoder can read a picture type as a request, so that a keyframe of the source would
        // force one here. NONE leaves the choice to the encoder.
        frame->pict_type = AV_PICTURE_TYPE_NONE;
        d->tagColours(frame.get());
        return d->encode(d->video, d->videoStream, frame.get());
    }
    // Same colours, another size or sampling: scale the planes, still without RGB.
    media_detail::SliceScaler::Setup setup;
    setup.sourceWidth = decoded->width;
    setup.sourceHeight = decoded->height;
    setup.sourceFormat = AV_PIX_FMT_YUV420P;
    setup.sourceColorspace = SWS_CS_ITU709;
    setup.sourcePadded = true; // a decoder's frame
    const uint8_t* const planes[4] = {decoded->data[0], decoded->data[1], decoded->data[2], nullptr};
    const int strides[4] = {decoded->linesize[0], decoded->linesize[1], decoded->linesize[2], 0};
    return d->scaleAndEncode(setup, planes, strides);
}

// Leaves a gap of one picture, during which the one before stays on screen: after pictures 0 to 4,
// a skip makes the next one number 6. Waiting GIF pictures are encoded first, because they get
// their numbers only then and would otherwise land behind the gap.
void MovieEncoder::skipVideo()
{
    if (d->isGif() && !d->flushGifStretch())
        d->gifPending.clear();
    ++d->videoIndex;
}

// The write position in the output, counting bytes still in its buffer.
qint64 MovieEncoder::bytesWritten() const
{
    return d->format && d->format->pb ? qint64(avio_tell(d->format->pb)) : 0;
}

// Without an audio stream the samples are ignored and the call succeeds. Otherwise the track
// passes its frames through the callback to the audio encoder.
std::expected<void, QString> MovieEncoder::writeAudio(const float* interleaved, int frames)
{
    if (!d->audio)
        return {};
    return d->audioTrack.write(interleaved, frames,
                               [this](AVFrame* frame) { return d->encode(d->audio, d->audioStream, frame); });
}

// Sound and waiting GIF pictures are flushed first, then the video stream ends, and only then can
// the trailer be written, since it describes all packets. A failing step returns at once and
// leaves the rest to the destructor.
std::expected<void, QString> MovieEncoder::finish()
{
    if (d->audio) {
        if (auto e =
                d->audioTrack.finish([this](AVFrame* frame) { return d->encode(d->audio, d->audioStream, frame); });
            !e)
            return e;
    }
    if (auto e = d->flushGifStretch(); !e)
        return e;
    // Set before the call, so that the destructor does not repeat the end even if this one fails.
    d->videoFlushed = true;
    if (auto e = d->encode(d->video, d->videoStream, nullptr); !e)
        return e;
    // VP9 and libaom hand out the whole first pass once the stream has ended.
    if (d->settings.pass == 1 && d->video->stats_out)
        d->passStats = d->video->stats_out;
    // When the encoder handed out nothing, the log file is left alone. A short write counts as a
    // failure, because the second pass would read damaged statistics.
    if (d->settings.pass == 1 && !d->passStats.empty()) {
        QFile log(d->settings.passLogFile);
        if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || log.write(d->passStats.data(), qint64(d->passStats.size())) != qint64(d->passStats.size()))
            return std::unexpected(
                QStringLiteral("Cannot keep the first pass's statistics: %1").arg(log.errorString()));
    }
    if (int r = av_write_trailer(d->format); r < 0)
        return std::unexpected(ffError(r));
    // Writes out the last buffered bytes, so a full disk may show only here. It also clears the
    // pointer, after which bytesWritten() returns 0.
    if (int r = avio_closep(&d->format->pb); r < 0)
        return std::unexpected(ffError(r));
    return {};
}

} // namespace oryn
