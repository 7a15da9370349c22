#include "Platform/Media/detail/SoundFramePlacer.h"

#include "Platform/Foundation/JobRegistry.h"

extern "C" {
#include <libavcodec/vorbis_parser.h>
#include <libavutil/crc.h>
#include <libavutil/intreadwrite.h>
}

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

namespace oryn::media_detail {

namespace {

std::atomic<qint64> packetsRead{0};
std::atomic<qint64> packetsDecoded{0};

/// The samples a packet's side data asks the decoder to drop from its start.
qint64 skippedAtStart(const AVPacket* packet)
{
    size_t size = 0;
    const uint8_t* data = av_packet_get_side_data(packet, AV_PKT_DATA_SKIP_SAMPLES, &size);
    return data && size >= 4 ? qint64(AV_RL32(data)) : 0;
}

/// Codecs whose decoders give every packet's samples from a cold start, in the
/// packet's own order, so a packet's length read from its size is what a read from
/// the start gives for it. Others (Opus, Vorbis, WMA: decoders that trim, hold back
/// or drop their first packets) are counted by decoding.
bool sizesGiveDecodedLengths(AVCodecID codec)
{
    if (codec >= AV_CODEC_ID_FIRST_AUDIO && codec < AV_CODEC_ID_ADPCM_IMA_QT)
        return true; // PCM
    switch (codec) {
    case AV_CODEC_ID_AAC:
    case AV_CODEC_ID_AC3:
    case AV_CODEC_ID_EAC3:
    case AV_CODEC_ID_MP2:
    case AV_CODEC_ID_MP3:
    case AV_CODEC_ID_ALAC: return true;
    default: return false;
    }
}

/// How the count learns each packet's length, settled on the stream's first packet.
enum class LengthFrom {
    size, ///< the codec fixes the length by the size (PCM) or per packet (AAC, MP3)
    opusHeader, ///< an Opus packet's first bytes give its frames and their duration
    flacHeader, ///< a FLAC frame's header gives its block size
    vorbisHeader, ///< a Vorbis packet's mode gives its block size, from the setup header
    decoding, ///< anything else: the packet is decoded
};

/// The samples (48 kHz) an Opus packet decodes to, from its table-of-contents byte
/// and, where it holds any number of frames, the frame count after it; 0 for a
/// packet the decoder refuses (more than 120 ms, or no frame).
qint64 opusPacketSamples(const uint8_t* data, int size)
{
    if (!data || size < 1)
        return 0;
    // The configuration picks the mode and the frame's duration: SILK 10/20/40/60 ms,
    // hybrid 10/20 ms, CELT 2.5/5/10/20 ms.
    static constexpr int kSilk[] = {480, 960, 1920, 2880};
    static constexpr int kHybrid[] = {480, 960};
    static constexpr int kCelt[] = {120, 240, 480, 960};
    const int config = data[0] >> 3;
    const int frame = config < 12 ? kSilk[config & 3] : config < 16 ? kHybrid[config & 1] : kCelt[config & 3];
    int frames = 1;
    switch (data[0] & 3) {
    case 0: break;
    case 1:
    case 2: frames = 2; break;
    default:
        if (size < 2)
            return 0;
        frames = data[1] & 0x3F;
    }
    const qint64 samples = qint64(frames) * frame;
    return samples <= 5760 ? samples : 0;
}

/// A FLAC frame's header, as far as its length: the samples it holds (from the
/// block size code, or the size itself after the frame's number) and the place of
/// its CRC-8. None for what is no frame header.
struct FlacHeader {
    qint64 samples = 0;
    int crcAt = 0;
};

std::optional<FlacHeader> flacHeaderOf(const uint8_t* data, int size)
{
    if (!data || size < 6 || data[0] != 0xFF || (data[1] & 0xFE) != 0xF8)
        return std::nullopt;
    const int code = data[2] >> 4;
    const int rateCode = data[2] & 0x0F;
    if (code == 0 || rateCode == 15)
        return std::nullopt;
    // The frame's number: one byte below 0x80, else as many bytes as its lead byte
    // has leading ones (two to seven), each after the first 10xxxxxx.
    int ones = 0;
    while (ones < 8 && ((data[4] << ones) & 0x80))
        ++ones;
    if (ones == 1 || ones == 8)
        return std::nullopt;
    const int numberBytes = std::max(ones, 1);
    if (4 + numberBytes > size)
        return std::nullopt;
    for (int i = 1; i < numberBytes; ++i)
        if ((data[4 + i] & 0xC0) != 0x80)
            return std::nullopt;
    int at = 4 + numberBytes;
    FlacHeader header;
    if (code == 1)
        header.samples = 192;
    else if (code <= 5)
        header.samples = qint64(576) << (code - 2);
    else if (code >= 8)
        header.samples = qint64(256) << (code - 8);
    else {
        const int bytes = code == 6 ? 1 : 2;
        if (at + bytes > size)
            return std::nullopt;
        header.samples = 1 + (code == 6 ? qint64(data[at]) : qint64(AV_RB16(data + at)));
        at += bytes;
    }
    // A sample rate that follows the header's fixed part.
    at += rateCode == 12 ? 1 : rateCode == 13 || rateCode == 14 ? 2 : 0;
    if (at >= size)
        return std::nullopt;
    header.crcAt = at;
    return header;
}

/// The samples a FLAC frame holds, from its header; 0 for what is no frame header.
qint64 flacFrameSamples(const uint8_t* data, int size)
{
    const auto header = flacHeaderOf(data, size);
    return header ? header->samples : 0;
}

/// Whether a FLAC frame is whole: its header's CRC-8 and the frame's CRC-16 hold. A
/// frame that fails either is what the decoder says it is (a decoder refuses a
/// header that fails its check), never what its header claims.
bool flacFrameIntact(const uint8_t* data, int size)
{
    const auto header = flacHeaderOf(data, size);
    if (!header || size < header->crcAt + 3)
        return false;
    return av_crc(av_crc_get_table(AV_CRC_8_ATM), 0, data, size_t(header->crcAt) + 1) == 0
        && av_crc(av_crc_get_table(AV_CRC_16_ANSI), 0, data, size_t(size)) == 0;
}

/// The samples an Opus decoder trims from the start of the stream (its pre-skip),
/// from the identification header the stream carries; none without one.
std::optional<qint64> opusPreSkip(const AVCodecParameters* parameters)
{
    const uint8_t* data = parameters->extradata;
    if (!data || parameters->extradata_size < 19 || std::memcmp(data, "OpusHead", 8) != 0)
        return std::nullopt;
    return qint64(AV_RL16(data + 10));
}

struct VorbisParserDeleter {
    void operator()(AVVorbisParseContext* parser) const { av_vorbis_parse_free(&parser); }
};
using VorbisParserPtr = std::unique_ptr<AVVorbisParseContext, VorbisParserDeleter>;

/// What tells a file's bytes apart from another's without reading them all: its
/// identity on disk (device and inode), size, modification and change times to the
/// nanosecond, and a hash of its first and last blocks. Empty when the file cannot
/// be read. The change time is the guard of the middle: a tool can set the
/// modification time back after writing the file in place, but every write moves
/// the change time and nothing sets it back, so a file whose bytes changed only
/// between its ends is counted again (as is one merely touched or linked: a count
/// more, never a count of other bytes).
QString fileIdentity(const QString& path)
{
    constexpr qint64 kBlock = 64 * 1024;
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat info { };
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        QByteArray block(int(std::min<qint64>(kBlock, info.st_size)), Qt::Uninitialized);
        const auto readAt = [&](qint64 offset) {
            qint64 got = 0;
            while (got < block.size()) {
                const ssize_t n = ::pread(fd, block.data() + got, size_t(block.size() - got), off_t(offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                got += n;
            }
            hash.addData(block);
            return true;
        };
        ok = readAt(0) && readAt(std::max<qint64>(0, qint64(info.st_size) - block.size()));
    }
    ::close(fd);
    if (!ok)
        return {};
    return QStringLiteral("%1:%2|%3|%4.%5|%6.%7|")
               .arg(quint64(info.st_dev))
               .arg(quint64(info.st_ino))
               .arg(qint64(info.st_size))
               .arg(qint64(info.st_mtim.tv_sec))
               .arg(qint64(info.st_mtim.tv_nsec))
               .arg(qint64(info.st_ctim.tv_sec))
               .arg(qint64(info.st_ctim.tv_nsec))
        + QString::fromLatin1(hash.result().toHex());
}

qint64 originOf(const AVStream* stream)
{
    return stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

} // namespace

struct SoundFramePlacer::Count {
    QString path;
    QString identity; ///< of the file when the count was made, see `fileIdentity`
    int streamIndex = -1;
    std::mutex lock; ///< guards everything below
    FormatContextPtr input;
    CodecContextPtr counter; ///< decodes the packets whose length the size does not give
    AVStream* counted = nullptr;
    PacketPtr packet;
    FramePtr frame;
    bool failed = false;
    bool ended = false;
    bool countingAhead = false; ///< the rest of the file is being counted in the background
    std::optional<LengthFrom> lengthFrom;
    VorbisParserPtr vorbis;
    bool vorbisStarted = false; ///< a Vorbis decoder gives nothing for its first packet
    /// What a decoder that reads from the start would still trim from it.
    qint64 skipLeft = 0;
    /// (time, first sample) of every packet counted, in file order.
    std::vector<std::pair<qint64, qint64>> starts;
    qint64 total = 0;

    /// The count of `path`'s stream, shared with the other placers that have it.
    static std::shared_ptr<Count> of(const QString& path, int streamIndex)
    {
        // Keyed by what the file is, not by where or when: a file rewritten in place
        // with its size and time kept (or another put in its place) is counted anew.
        const QString identity = fileIdentity(path);
        if (identity.isEmpty()) {
            // Nothing tells this file apart: it shares no count, and a seek in it
            // reads from the start.
            auto alone = std::make_shared<Count>();
            alone->failed = true;
            return alone;
        }
        const QString key = identity + QLatin1Char('|') + QString::number(streamIndex);
        static std::mutex registryLock;
        static std::map<QString, std::weak_ptr<Count>> open;
        static std::deque<std::shared_ptr<Count>> kept; ///< the last few, past their readers
        constexpr size_t kKept = 4;
        const std::lock_guard held(registryLock);
        std::shared_ptr<Count> count = open[key].lock();
        if (!count) {
            count = std::make_shared<Count>();
            count->path = path;
            count->identity = key;
            count->streamIndex = streamIndex;
            open[key] = count;
        }
        std::erase(kept, count);
        kept.push_front(count);
        if (kept.size() > kKept)
            kept.pop_back();
        std::erase_if(open, [](const auto& entry) { return entry.second.expired(); });
        return count;
    }

    bool openCounting()
    {
        if (input)
            return true;
        if (failed)
            return false;
        failed = true;
        auto opened = openLocalInput(path, ProbedStreams::soundOnly);
        if (!opened || streamIndex >= int((*opened)->nb_streams))
            return false;
        // The file opened for counting is the one this count is of.
        if (fileIdentity(path) + QLatin1Char('|') + QString::number(streamIndex) != identity)
            return false;
        counted = (*opened)->streams[streamIndex];
        if (counted->codecpar->codec_type != AVMEDIA_TYPE_AUDIO)
            return false;
        for (unsigned i = 0; i < (*opened)->nb_streams; ++i)
            (*opened)->streams[i]->discard = int(i) == streamIndex ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        packet.reset(av_packet_alloc());
        frame.reset(av_frame_alloc());
        if (!packet || !frame)
            return false;
        input = std::move(*opened);
        failed = false;
        return true;
    }

    /// How the lengths of `first`'s stream are learnt: from the size where that
    /// gives them, from the packets' headers where those do, else by decoding.
    LengthFrom lengthsOf(const AVPacket* first)
    {
        const AVCodecParameters* parameters = counted->codecpar;
        if (sizesGiveDecodedLengths(parameters->codec_id)
            && av_get_audio_frame_duration2(counted->codecpar, first->size) > 0)
            return LengthFrom::size;
        if (parameters->codec_id == AV_CODEC_ID_FLAC && flacFrameSamples(first->data, first->size) > 0)
            return LengthFrom::flacHeader;
        if (parameters->codec_id == AV_CODEC_ID_OPUS && parameters->sample_rate == 48000) {
            if (const auto preSkip = opusPreSkip(parameters)) {
                skipLeft = *preSkip;
                return LengthFrom::opusHeader;
            }
        }
        if (parameters->codec_id == AV_CODEC_ID_VORBIS && parameters->extradata) {
            vorbis.reset(av_vorbis_parse_init(parameters->extradata, parameters->extradata_size));
            if (vorbis)
                return LengthFrom::vorbisHeader;
        }
        return LengthFrom::decoding;
    }

    /// `samples` decoded from `read` as a decoder reading from the start gives them:
    /// less what it still trims from the start, and what the packet asks it to drop
    /// from its end.
    qint64 trimmed(qint64 samples, const AVPacket* read)
    {
        size_t size = 0;
        const uint8_t* side = av_packet_get_side_data(read, AV_PKT_DATA_SKIP_SAMPLES, &size);
        qint64 discard = 0;
        if (side && size >= 10) {
            skipLeft = std::max<qint64>(qint64(qint32(AV_RL32(side))), 0);
            discard = qint64(AV_RL32(side + 4));
        }
        if (samples <= 0)
            return 0;
        const qint64 skipped = std::min(samples, skipLeft);
        skipLeft -= skipped;
        samples -= skipped;
        if (samples > 0 && discard > 0 && discard <= samples)
            samples -= discard;
        return samples;
    }

    /// The samples a read from the start gives for `read`.
    qint64 samplesOf(const AVPacket* read)
    {
        // Settled on the first packet, so that a decoder that counts sees every
        // packet from the start.
        if (!lengthFrom)
            lengthFrom = lengthsOf(read);
        switch (*lengthFrom) {
        case LengthFrom::size: {
            const qint64 length = av_get_audio_frame_duration2(counted->codecpar, read->size);
            return std::max<qint64>(length - skippedAtStart(read), 0);
        }
        case LengthFrom::opusHeader: return trimmed(opusPacketSamples(read->data, read->size), read);
        case LengthFrom::flacHeader:
            if (flacFrameIntact(read->data, read->size))
                return trimmed(flacFrameSamples(read->data, read->size), read);
            // A damaged frame counts what the decoder makes of it (mostly nothing).
            return decodedSamplesOf(read);
        case LengthFrom::vorbisHeader: {
            const int duration = av_vorbis_parse_frame(vorbis.get(), read->data, read->size);
            const bool first = !std::exchange(vorbisStarted, true);
            return trimmed(first ? 0 : std::max(duration, 0), read);
        }
        case LengthFrom::decoding: break;
        }
        return decodedSamplesOf(read);
    }

    qint64 decodedSamplesOf(const AVPacket* read)
    {
        if (!counter) {
            auto decoder = openDecoder(counted, false, 1);
            if (!decoder) {
                failed = true;
                return 0;
            }
            counter = std::move(*decoder);
        }
        qint64 samples = 0;
        packetsDecoded.fetch_add(1, std::memory_order_relaxed);
        if (avcodec_send_packet(counter.get(), read) < 0)
            return 0;
        while (avcodec_receive_frame(counter.get(), frame.get()) >= 0) {
            samples += frame->nb_samples;
            av_frame_unref(frame.get());
        }
        return samples;
    }

    /// Counts packets until one later than `ticks`, or one past `sample`, is seen.
    /// At most `budget` of the stream's packets.
    void countUntil(qint64 ticks, qint64 sample, qint64 budget = std::numeric_limits<qint64>::max())
    {
        const auto far = [&] {
            return !starts.empty() && (starts.back().first > ticks || starts.back().second > sample);
        };
        if (ended || far() || !openCounting())
            return;
        while (!far() && !failed && budget > 0) {
            if (av_read_frame(input.get(), packet.get()) < 0) {
                ended = true;
                return;
            }
            if (packet->stream_index == streamIndex) {
                --budget;
                packetsRead.fetch_add(1, std::memory_order_relaxed);
                const qint64 time = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
                // A packet without a time, or out of order, still takes its samples.
                if (time != AV_NOPTS_VALUE && (starts.empty() || time >= starts.back().first))
                    starts.emplace_back(time, total);
                total += samplesOf(packet.get());
            }
            av_packet_unref(packet.get());
        }
    }
};

void SoundFramePlacer::countAhead()
{
    if (m_exact)
        return;
    {
        const std::lock_guard held(m_count->lock);
        if (std::exchange(m_count->countingAhead, true) || m_count->ended || m_count->failed)
            return;
    }
    // A few thousand packets at a time (a few milliseconds), so that a seek waits for
    // one run at most before it counts on from where this one stopped. The count is
    // held weakly: once no reader has the file, nobody needs it counted.
    JobRegistry::media().start([weak = std::weak_ptr<Count>(m_count)](JobContext& job) {
        constexpr qint64 kPacketsAtATime = 4096;
        while (!job.isCancelled()) {
            const std::shared_ptr<Count> count = weak.lock();
            if (!count)
                return;
            const std::lock_guard held(count->lock);
            count->countUntil(std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), kPacketsAtATime);
            if (count->ended || count->failed)
                return;
        }
    });
}

SoundFramePlacer::SoundFramePlacer(QString path, const AVStream* stream)
    : m_sampleRate(stream->codecpar->sample_rate)
    , m_timeBase(stream->time_base)
    , m_origin(originOf(stream))
    , m_exact(ticksAreSamples(stream))
{
    // Frames are placed from the stream's start, as a read from the start numbers
    // its first sample 0; coarse ticks are counted, once a seek needs them.
    if (!m_exact)
        m_count = Count::of(path, stream->index);
}

SoundFramePlacer::~SoundFramePlacer() = default;

void SoundFramePlacer::primeBeforeSeek(AVFormatContext* format, AVCodecContext* decoder, int streamIndex)
{
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame)
        return;
    // A few packets at most: some decoders hold their first packets back.
    for (int read = 0; read < 64 && av_read_frame(format, packet.get()) >= 0; ++read) {
        const bool ours = packet->stream_index == streamIndex;
        if (ours)
            avcodec_send_packet(decoder, packet.get());
        av_packet_unref(packet.get());
        if (ours && avcodec_receive_frame(decoder, frame.get()) >= 0)
            return;
    }
}

bool SoundFramePlacer::ticksAreSamples(const AVStream* stream)
{
    // A FLAC decoder refuses a frame whose header fails its CRC, so a read from the
    // start lacks that frame's samples, while the frames' times after it (from their
    // numbers in a FLAC file, from the index in a movie) still count them: its
    // frames are placed by a count in every container.
    if (stream->codecpar->codec_id == AV_CODEC_ID_FLAC)
        return false;
    const qint64 rate = stream->codecpar->sample_rate;
    const AVRational base = stream->time_base;
    return rate > 0 && base.num > 0 && base.den > 0 && qint64(base.num) * rate <= qint64(base.den);
}

std::optional<qint64> SoundFramePlacer::firstSampleOf(qint64 ticks)
{
    if (ticks == AV_NOPTS_VALUE || m_sampleRate <= 0)
        return std::nullopt;
    if (m_exact) {
        return av_rescale_q_rnd(ticks - m_origin, m_timeBase, AVRational{1, m_sampleRate},
                                static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
    }
    const std::lock_guard held(m_count->lock);
    m_count->countUntil(ticks, std::numeric_limits<qint64>::max());
    const auto& starts = m_count->starts;
    const auto lower = std::lower_bound(starts.begin(), starts.end(), ticks,
                                        [](const auto& start, qint64 t) { return start.first < t; });
    if (lower == starts.end() || lower->first != ticks)
        return std::nullopt;
    if (std::next(lower) != starts.end() && std::next(lower)->first == ticks)
        return std::nullopt;
    return lower->second;
}

std::optional<std::pair<qint64, qint64>> SoundFramePlacer::packetAtOrBefore(qint64 sample)
{
    if (m_sampleRate <= 0)
        return std::nullopt;
    if (m_exact) {
        const qint64 ticks = m_origin
            + av_rescale_q_rnd(std::max<qint64>(sample, 0), AVRational{1, m_sampleRate}, m_timeBase, AV_ROUND_DOWN);
        return std::pair(ticks, *firstSampleOf(ticks));
    }
    const std::lock_guard held(m_count->lock);
    m_count->countUntil(std::numeric_limits<qint64>::max(), sample);
    const auto& starts = m_count->starts;
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        if (it->second > sample)
            continue;
        const bool shared = (it != starts.rbegin() && std::prev(it)->first == it->first)
            || (std::next(it) != starts.rend() && std::next(it)->first == it->first);
        if (!shared)
            return *it;
    }
    return std::nullopt;
}

SoundFramePlacer::CountingWork SoundFramePlacer::countingWorkSoFar()
{
    return {packetsRead.load(std::memory_order_relaxed), packetsDecoded.load(std::memory_order_relaxed)};
}

} // namespace oryn::media_detail
