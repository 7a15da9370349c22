/*
 * Writes interleaved float sound to a CAF file that appears at its path only once complete. `open`
 * connects libavformat to a `QSaveFile` through the `writePacket` and `seek` callbacks, `append`
 * sends each block as one PCM packet, and `finish` writes the trailer and commits the file.
 * Destroying the stream before `finish` succeeds discards what was written. The callbacks hold a
 * raw pointer to `State`, so it must stay at one heap address while `io` exists.
 */
#include "Platform/Media/CafStream.h"
#include "Platform/Foundation/CountText.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <cstring>
#include <vector>

namespace oryn::AudioFileWriter {

namespace {

QString avText(int code)
{
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

constexpr int kIoBufferSize = 1 << 16;

} // namespace

struct CafStream::State {
    QSaveFile file;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVPacket* packet = nullptr;
    std::vector<float> scratch;
    int channels = 0;
    qint64 frames = 0;
    bool finished = false;
    // The callbacks can return only an error code, so Qt's fuller message is kept here for
    // `failure` to prefer.
    QString ioError;

    explicit State(const QString& path)
        : file(path)
    {
    }
    // The format context goes first because it points at `io`, which it does not own. The buffer
    // is freed through `io->buffer`, since libavformat may have replaced the one allocated in
    // `open`.
    ~State()
    {
        av_packet_free(&packet);
        if (format)
            avformat_free_context(format);
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (!finished)
            file.cancelWriting(); // the temporary file goes; an earlier file stays
    }

    // A short write counts as a failure, a full disk included.
    static int writePacket(void* opaque, uint8_t* buf, int size)
    {
        auto* s = static_cast<State*>(opaque);
        if (s->file.write(reinterpret_cast<const char*>(buf), size) != size) {
            s->ioError = s->file.errorString();
            return AVERROR(EIO);
        }
        return size;
    }
    static int64_t seek(void* opaque, int64_t offset, int whence)
    {
        auto* s = static_cast<State*>(opaque);
        // AVSEEK_FORCE is a flag added to the mode; left in, it would defeat the comparisons
        // below.
        whence &= ~AVSEEK_FORCE;
        qint64 target = offset;
        // A question about the length, answered without moving the position.
        if (whence == AVSEEK_SIZE)
            return s->file.size();
        if (whence == SEEK_CUR)
            target = s->file.pos() + offset;
        else if (whence == SEEK_END)
            target = s->file.size() + offset;
        if (target < 0 || !s->file.seek(target))
            return AVERROR(EIO);
        return target;
    }
    QString failure(int code) const { return ioError.isEmpty() ? avText(code) : ioError; }
};

CafStream::CafStream(std::unique_ptr<State> state)
    : d(std::move(state))
{
}
CafStream::~CafStream() = default;

std::expected<std::unique_ptr<CafStream>, QString> CafStream::open(const QString& path, int sampleRate, int channels)
{
    if (channels < 1 || channels > 64 || sampleRate < 1 || sampleRate > 1'000'000)
        return std::unexpected(QStringLiteral("the sound has no usable format (%1 Hz, %2)")
                                   .arg(sampleRate)
                                   .arg(CountText::of(channels, u"channel")));
    auto s = std::make_unique<State>(path);
    if (!s->file.open(QIODevice::WriteOnly))
        return std::unexpected(QStringLiteral("cannot write beside the source in “%1”: %2")
                                   .arg(QFileInfo(path).absolutePath(), s->file.errorString()));
    if (avformat_alloc_output_context2(&s->format, nullptr, "caf", nullptr) < 0 || !s->format)
        return std::unexpected(QStringLiteral("the CAF writer is not available"));
    // Must come from `av_malloc`, because libavformat may free or resize it. It belongs to `io`
    // once that exists; until then it is freed by hand.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    s->io = avio_alloc_context(buffer, kIoBufferSize, 1, s.get(), nullptr, &State::writePacket, &State::seek);
    if (!s->io) {
        av_free(buffer);
        return std::unexpected(QStringLiteral("out of memory"));
    }
    // The muxer goes back at the end to fill in the length of the sound data, unknown when the
    // header is written.
    s->io->seekable = AVIO_SEEKABLE_NORMAL;
    s->format->pb = s->io;
    // Marks `pb` as the caller's, so libavformat leaves closing it to `State`.
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;

    AVStream* stream = avformat_new_stream(s->format, nullptr);
    if (!stream)
        return std::unexpected(QStringLiteral("could not add an audio stream"));
    AVCodecParameters* par = stream->codecpar;
    par->codec_type = AVMEDIA_TYPE_AUDIO;
    par->codec_id = AV_CODEC_ID_PCM_F32LE;
    par->sample_rate = sampleRate;
    av_channel_layout_default(&par->ch_layout, channels);
    par->bits_per_coded_sample = 32;
    par->block_align = 4 * channels;
    // Widened to 64 bits before multiplying; 48000 Hz stereo gives 3072000 bits per second.
    par->bit_rate = qint64(sampleRate) * channels * 32;
    stream->time_base = AVRational{1, sampleRate};
    if (int r = avformat_write_header(s->format, nullptr); r < 0)
        return std::unexpected(s->failure(r));
    s->packet = av_packet_alloc();
    if (!s->packet)
        return std::unexpected(QStringLiteral("out of memory"));
    s->channels = channels;
    return std::unique_ptr<CafStream>(new CafStream(std::move(s)));
}

// Cleans the samples in `scratch`, so the caller's array is never changed, and hands them over in
// one packet. An empty or negative count succeeds and writes nothing.
std::expected<void, QString> CafStream::append(const float* interleaved, int frames)
{
    if (d->finished)
        return std::unexpected(QStringLiteral("the file is already complete"));
    if (frames <= 0)
        return {};
    const size_t count = size_t(frames) * size_t(d->channels);
    d->scratch.resize(count);
    for (size_t i = 0; i < count; ++i)
        d->scratch[i] = std::isfinite(interleaved[i]) ? interleaved[i] : 0.0f;
    av_packet_unref(d->packet);
    d->packet->data = reinterpret_cast<uint8_t*>(d->scratch.data());
    d->packet->size = int(count * sizeof(float));
    d->packet->stream_index = 0;
    // Times count frames: after a block of 1000, a block of 500 starts at 1000 and lasts 500.
    d->packet->pts = d->packet->dts = d->frames;
    d->packet->duration = frames;
    const int r = av_write_frame(d->format, d->packet);
    // The packet only borrowed `scratch`, which may move when the next block resizes it, so no
    // pointer is left behind.
    d->packet->data = nullptr;
    d->packet->size = 0;
    if (r < 0)
        return std::unexpected(d->failure(r));
    // Advanced only after a successful write, so `framesWritten` leaves out a failed block.
    d->frames += frames;
    return {};
}

// The order matters: the trailer and the buffered bytes must reach the temporary file, and any
// write error be seen, before `commit` replaces the file at the path.
std::expected<void, QString> CafStream::finish()
{
    if (d->finished)
        return {};
    if (int r = av_write_trailer(d->format); r < 0)
        return std::unexpected(d->failure(r));
    avio_flush(d->io);
    if (d->io->error < 0)
        return std::unexpected(d->failure(d->io->error));
    if (!d->file.commit())
        return std::unexpected(d->file.errorString());
    // Set last, so after any failure above the destructor still cancels the file.
    d->finished = true;
    return {};
}

qint64 CafStream::framesWritten() const
{
    return d->frames;
}

} // namespace oryn::AudioFileWriter
