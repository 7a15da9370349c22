#include "Platform/Media/detail/Mp4HeadInput.h"

#include "Platform/Foundation/SpecialFileSystem.h"
#include "Platform/Media/MediaOpenCount.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/mem.h>
}

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oryn::media_detail {

namespace {

/// Movie headers past this are not read into memory (the usual open reads them).
constexpr qint64 kMaxMovieHeader = qint64(256) << 20;
/// Below this the header is cheap to read whole.
constexpr qint64 kWorthCutting = qint64(64) << 10;
constexpr int kMaxTopLevelBoxes = 100000;
constexpr int kMaxDepth = 16;
constexpr int kIoBufferSize = 64 * 1024;

quint32 be32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}
quint64 be64(const char* p)
{
    return (quint64(be32(p)) << 32) | be32(p + 4);
}
void put32(QByteArray& out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

/// The movie header, read from the file a block at a time as it is looked at, so
/// the parts of its tables that are left out are never read.
class MovieBytes {
public:
    MovieBytes(QIODevice& file, qint64 base, qint64 size)
        : m_file(file)
        , m_base(base)
        , m_size(size)
    {
    }
    qint64 size() const { return m_size; }
    /// Where the header lies in the file.
    qint64 base() const { return m_base; }

    /// `n` bytes at `offset` from the header's start; null when they lie outside it
    /// or cannot be read. The bytes stay valid while this object lives.
    const char* at(qint64 offset, qint64 n)
    {
        if (offset < 0 || n < 0 || n > m_size - offset)
            return nullptr;
        const qint64 block = offset / kBlock;
        if ((offset + n - 1) / kBlock == block || n == 0) {
            const QByteArray* b = piece(block * kBlock, std::min(kBlock, m_size - block * kBlock));
            return b ? b->constData() + (offset - block * kBlock) : nullptr;
        }
        const QByteArray* b = piece(offset, n);
        return b ? b->constData() : nullptr;
    }

private:
    static constexpr qint64 kBlock = 64 * 1024;

    const QByteArray* piece(qint64 offset, qint64 n)
    {
        const auto key = std::pair(offset, n);
        if (const auto it = m_pieces.find(key); it != m_pieces.end())
            return &it->second;
        QByteArray bytes(n, Qt::Uninitialized);
        if (!m_file.seek(m_base + offset) || m_file.read(bytes.data(), n) != n)
            return nullptr;
        return &m_pieces.emplace(key, std::move(bytes)).first->second;
    }

    QIODevice& m_file;
    qint64 m_base = 0;
    qint64 m_size = 0;
    std::map<std::pair<qint64, qint64>, QByteArray> m_pieces;
};

/// One box of the header: its type and where its payload lies.
struct Box {
    quint32 type = 0;
    qint64 start = 0; ///< of the header
    qint64 payload = 0;
    qint64 end = 0;
};

constexpr quint32 fourcc(const char (&s)[5])
{
    return (quint32(quint8(s[0])) << 24) | (quint32(quint8(s[1])) << 16) | (quint32(quint8(s[2])) << 8)
        | quint32(quint8(s[3]));
}

/// The boxes laid end to end in [from, to); none when one overruns.
std::optional<std::vector<Box>> children(MovieBytes& data, qint64 from, qint64 to)
{
    std::vector<Box> boxes;
    qint64 at = from;
    while (at < to) {
        const char* head = data.at(at, std::min<qint64>(16, to - at));
        if (to - at < 8 || !head || boxes.size() >= size_t(kMaxTopLevelBoxes))
            return std::nullopt;
        quint64 size = be32(head);
        Box box;
        box.type = be32(head + 4);
        box.start = at;
        box.payload = at + 8;
        if (size == 1) {
            if (to - at < 16)
                return std::nullopt;
            size = be64(head + 8);
            box.payload = at + 16;
        } else if (size == 0) {
            size = quint64(to - at);
        }
        if (size < quint64(box.payload - at) || size > quint64(to - at))
            return std::nullopt;
        box.end = at + qint64(size);
        boxes.push_back(box);
        at = box.end;
    }
    return boxes;
}

void appendBox(QByteArray& out, quint32 type, const QByteArray& payload)
{
    put32(out, quint32(payload.size() + 8));
    put32(out, type);
    out.append(payload);
}

/// A full box's table: version and flags, a count, then `count` entries of `width`
/// bytes, read one by one as they are asked for.
struct Table {
    MovieBytes* data = nullptr;
    qint64 flags = 0; ///< offset of the version and flags
    qint64 entries = 0; ///< offset of the first entry
    int width = 0;
    quint32 count = 0;

    /// Field `field` (4 bytes each) of entry `i`; 0 when it cannot be read.
    quint32 value(quint32 i, int field = 0) const
    {
        const char* p = data->at(entries + qint64(i) * width + 4 * field, 4);
        return p ? be32(p) : 0;
    }
    /// The payload of this box with its first `kept` entries.
    std::optional<QByteArray> cut(quint32 kept) const
    {
        const char* head = data->at(flags, 4);
        const char* body = data->at(entries, qint64(kept) * width);
        if (!head || (!body && kept > 0))
            return std::nullopt;
        QByteArray payload(head, 4);
        put32(payload, kept);
        payload.append(body, qint64(kept) * width);
        return payload;
    }
};
std::optional<Table> table(MovieBytes& data, const Box& box, int width)
{
    if (box.end - box.payload < 8)
        return std::nullopt;
    const char* count = data.at(box.payload + 4, 4);
    if (!count)
        return std::nullopt;
    Table t{&data, box.payload, box.payload + 8, width, be32(count)};
    if (qint64(t.count) * width > box.end - t.entries)
        return std::nullopt;
    return t;
}

/// Whether a box passed on whole holds, at any depth, boxes that place a track's
/// samples. The demuxer reads such boxes wherever they lie (a sample table inside
/// an edit box applies to its track), and their samples could lie in the header
/// whose bytes the cut copy replaces: such a movie is left to the usual open.
bool hidesSamples(MovieBytes& data, const Box& box, int depth = 0)
{
    static constexpr quint32 kPlacing[] = {
        fourcc("trak"), fourcc("mdia"), fourcc("minf"), fourcc("stbl"), fourcc("stts"), fourcc("stsc"), fourcc("stsz"),
        fourcc("stz2"), fourcc("stco"), fourcc("co64"), fourcc("ctts"), fourcc("mdhd"), fourcc("elst")};
    static constexpr quint32 kOpened[] = {fourcc("edts"), fourcc("dinf"), fourcc("udta"),
                                          fourcc("tref"), fourcc("wave"), fourcc("mvex")};
    if (std::find(std::begin(kOpened), std::end(kOpened), box.type) == std::end(kOpened))
        return false;
    if (depth > kMaxDepth)
        return true;
    const auto inner = children(data, box.payload, box.end);
    if (!inner)
        return false; // the demuxer stops at the first box that overruns, as this does
    for (const Box& b : *inner) {
        const bool allowed = b.type == fourcc("elst") && box.type == fourcc("edts");
        if ((!allowed && std::find(std::begin(kPlacing), std::end(kPlacing), b.type) != std::end(kPlacing))
            || hidesSamples(data, b, depth + 1))
            return true;
    }
    return false;
}

/// The boxes of a sample table that a cut rewrites.
struct SampleBoxes {
    const Box* stts = nullptr;
    const Box* stsc = nullptr;
    const Box* stsz = nullptr;
    const Box* stco = nullptr;
    bool wide = false; ///< 64-bit chunk offsets
};

/// None when a box is missing, or sizes are packed ("stz2"), which no cut writes.
std::optional<SampleBoxes> sampleBoxes(const std::vector<Box>& boxes)
{
    SampleBoxes found;
    for (const Box& b : boxes) {
        if (b.type == fourcc("stz2"))
            return std::nullopt;
        if (b.type == fourcc("stts"))
            found.stts = &b;
        else if (b.type == fourcc("stsc"))
            found.stsc = &b;
        else if (b.type == fourcc("stsz"))
            found.stsz = &b;
        else if (b.type == fourcc("stco") || b.type == fourcc("co64")) {
            found.stco = &b;
            found.wide = b.type == fourcc("co64");
        }
    }
    if (!found.stts || !found.stsc || !found.stsz || !found.stco)
        return std::nullopt;
    return found;
}

/// The samples a span of `ticks` needs: up to the first whose start lies past its end.
qint64 samplesUntil(const Table& times, double ticks)
{
    qint64 needed = 0;
    double time = 0;
    bool reached = false;
    for (quint32 i = 0; i < times.count && !reached; ++i) {
        const quint32 count = times.value(i);
        const quint32 delta = times.value(i, 1);
        if (delta > 0 && time + double(count) * delta > ticks) {
            needed += qint64(std::ceil((ticks - time) / delta)) + 1;
            reached = true;
        } else {
            needed += count;
            time += double(count) * delta;
        }
    }
    return needed;
}

/// The demuxer sees the header's bytes replaced by the cut one: a sample kept
/// inside them would read other bytes than the file holds. False for such a movie,
/// which is left to the usual open.
bool keptOutsideHeader(MovieBytes& data, const Box& stsz, const Table& chunksOf, const Table& offsets, bool wide,
                       quint32 constantSize, qint64 chunks, qint64 samples)
{
    quint32 run = 0;
    qint64 sample = 0;
    for (qint64 c = 0; c < chunks && sample < samples; ++c) {
        while (run + 1 < chunksOf.count && chunksOf.value(run + 1) <= quint64(c + 1))
            ++run;
        const qint64 inChunk = std::min<qint64>(chunksOf.value(run, 1), samples - sample);
        quint64 length = 0;
        if (constantSize != 0) {
            length = quint64(inChunk) * constantSize;
        } else {
            for (qint64 k = 0; k < inChunk; ++k) {
                const char* p = data.at(stsz.payload + 12 + (sample + k) * 4, 4);
                if (!p)
                    return false;
                length += be32(p);
            }
        }
        const quint64 at = wide ? (quint64(offsets.value(quint32(c))) << 32) | offsets.value(quint32(c), 1)
                                : offsets.value(quint32(c));
        const quint64 headerAt = quint64(data.base()), headerEnd = headerAt + quint64(data.size());
        if (length > 0 && at < headerEnd && (at >= headerAt || headerAt - at < length))
            return false;
        sample += inChunk;
    }
    return true;
}

/// A table of runs of samples (times or composition offsets), the last kept run
/// shortened to what is kept.
std::optional<QByteArray> cutTimeRuns(MovieBytes& data, const Box& b, qint64 samples)
{
    const auto t = table(data, b, 8);
    const char* head = data.at(b.payload, 4);
    if (!t || !head)
        return std::nullopt;
    QByteArray entries;
    quint32 kept = 0;
    qint64 left = samples;
    for (quint32 i = 0; i < t->count && left > 0; ++i) {
        const quint32 count = quint32(std::min<qint64>(t->value(i), left));
        put32(entries, count);
        put32(entries, t->value(i, 1));
        left -= count;
        ++kept;
    }
    QByteArray payload(head, 4);
    put32(payload, kept);
    payload.append(entries);
    return payload;
}

/// The sample table as it stands, when none of its boxes hides samples.
std::optional<QByteArray> wholeTable(MovieBytes& data, const Box& stbl, const std::vector<Box>& boxes)
{
    for (const Box& b : boxes)
        if (hidesSamples(data, b))
            return std::nullopt;
    const char* whole = data.at(stbl.payload, stbl.end - stbl.payload);
    if (!whole)
        return std::nullopt;
    return QByteArray(whole, stbl.end - stbl.payload);
}

/// A sample table cut after the chunk holding the sample at `ticks`; the whole
/// table when the track is no longer. Counts how many samples were left out.
std::optional<QByteArray> cutSampleTable(MovieBytes& data, const Box& stbl, double ticks, qint64& dropped)
{
    const auto boxes = children(data, stbl.payload, stbl.end);
    if (!boxes)
        return std::nullopt;
    const std::optional<SampleBoxes> found = sampleBoxes(*boxes);
    if (!found)
        return std::nullopt;
    const auto [stts, stsc, stsz, stco, wide] = *found;
    const auto times = table(data, *stts, 8);
    const auto chunksOf = table(data, *stsc, 12);
    const auto offsets = table(data, *stco, wide ? 8 : 4);
    const char* sizes = data.at(stsz->payload, 12);
    if (!times || !chunksOf || !offsets || !sizes || stsz->end - stsz->payload < 12)
        return std::nullopt;
    const quint32 constantSize = be32(sizes + 4);
    const quint32 sampleCount = be32(sizes + 8);
    if (constantSize == 0 && qint64(sampleCount) * 4 > stsz->end - stsz->payload - 12)
        return std::nullopt;

    // The samples the span needs: up to the first whose start lies past its end.
    qint64 needed = samplesUntil(*times, ticks);
    needed = std::min<qint64>(needed, sampleCount);
    // The demuxer mends runs that are out of order from the runs after them, so a
    // run left out could change one that is kept: every run must be in order.
    for (quint32 i = 0; i < chunksOf->count; ++i) {
        if (chunksOf->value(i) < 1 || chunksOf->value(i, 1) == 0 || chunksOf->value(i, 2) == 0
            || (i > 0 && chunksOf->value(i) <= chunksOf->value(i - 1)))
            return std::nullopt;
    }
    // Whole chunks, up to the one that holds the last sample needed.
    qint64 chunks = 0, samples = 0;
    for (quint32 i = 0; i < chunksOf->count && samples < needed; ++i) {
        const quint32 first = chunksOf->value(i);
        const quint32 perChunk = chunksOf->value(i, 1);
        const quint32 next = i + 1 < chunksOf->count ? chunksOf->value(i + 1) : offsets->count + 1;
        if (first < 1 || next <= first || perChunk == 0 || first - 1 != quint32(chunks))
            return std::nullopt;
        const qint64 span = qint64(next - first);
        const qint64 take = std::min<qint64>(span, (needed - samples + perChunk - 1) / perChunk);
        chunks += take;
        samples += take * perChunk;
    }
    if (chunks > offsets->count)
        return std::nullopt;
    samples = std::min<qint64>(samples, sampleCount);
    if (!keptOutsideHeader(data, *stsz, *chunksOf, *offsets, wide, constantSize, chunks, samples))
        return std::nullopt;
    if (samples >= sampleCount || chunks >= qint64(offsets->count))
        return wholeTable(data, stbl, *boxes); // nothing to leave out
    dropped += sampleCount - samples;

    QByteArray out;
    for (const Box& b : *boxes) {
        std::optional<QByteArray> payload;
        if (&b == stts || b.type == fourcc("ctts")) {
            payload = cutTimeRuns(data, b, samples);
        } else if (&b == stsc) {
            quint32 kept = 0;
            while (kept < chunksOf->count && chunksOf->value(kept) <= quint32(chunks))
                ++kept;
            payload = chunksOf->cut(kept);
        } else if (&b == stsz) {
            const char* kept = constantSize == 0 ? data.at(b.payload + 12, samples * 4) : sizes;
            if (!kept)
                return std::nullopt;
            payload = QByteArray(sizes, 8);
            put32(*payload, quint32(samples));
            if (constantSize == 0)
                payload->append(kept, samples * 4);
        } else if (&b == stco) {
            payload = offsets->cut(quint32(chunks));
        } else if (b.type == fourcc("stss") || b.type == fourcc("stps")) {
            const auto t = table(data, b, 4);
            if (!t)
                return std::nullopt;
            quint32 kept = 0;
            while (kept < t->count && t->value(kept) <= quint32(samples))
                ++kept;
            payload = t->cut(kept);
        } else if (b.type == fourcc("sdtp")) {
            const qint64 n = std::min<qint64>(b.end - b.payload, 4 + samples);
            if (const char* p = data.at(b.payload, n))
                payload = QByteArray(p, n);
        } else {
            const char* whole = hidesSamples(data, b) ? nullptr : data.at(b.start, b.end - b.start);
            if (!whole)
                return std::nullopt;
            out.append(whole, b.end - b.start);
            continue;
        }
        if (!payload)
            return std::nullopt;
        appendBox(out, b.type, *payload);
    }
    return out;
}

/// What a track's sample tables must keep: the first `seconds` of the movie, on
/// the movie's clock (mvhd), the track's media clock (mdhd) and through the
/// track's edit list when it has one.
struct Span {
    double seconds = 0;
    double movieClock = 0;
    double mediaClock = 0;
    std::optional<Box> edits; ///< the track's elst
};

/// The clock of a movie or media header (mvhd, mdhd: version 1 has 64-bit times);
/// none when the box is too short for its version.
std::optional<double> clockOf(MovieBytes& data, const Box& b)
{
    const qint64 length = b.end - b.payload;
    const char* p = length >= 16 ? data.at(b.payload, std::min<qint64>(length, 24)) : nullptr;
    if (!p)
        return std::nullopt;
    const bool v1 = p[0] == 1;
    if (v1 && length < 24)
        return std::nullopt;
    return double(be32(p + (v1 ? 20 : 12)));
}

/// The media tick up to which a track's samples are needed. An edit list says
/// which stretches of the media the movie shows: the first seconds may show
/// media from far into the track (a trimmed recording keeps its whole media).
std::optional<double> spanTicks(MovieBytes& data, const Span& span)
{
    if (!span.edits)
        return span.seconds * span.mediaClock;
    if (!(span.movieClock > 0))
        return std::nullopt;
    const Box& elst = *span.edits;
    const char* version = data.at(elst.payload, 1);
    if (!version)
        return std::nullopt;
    const bool wide = version[0] == 1;
    const int width = wide ? 20 : 12;
    const auto edits = table(data, elst, width);
    if (!edits)
        return std::nullopt;
    const double end = span.seconds * span.movieClock;
    double shown = 0, reach = 0;
    for (quint32 i = 0; i < edits->count && shown < end; ++i) {
        const char* e = data.at(edits->entries + qint64(i) * width, width);
        if (!e)
            return std::nullopt;
        const double duration = wide ? double(be64(e)) : double(be32(e));
        const double mediaTime = wide ? double(qint64(be64(e + 8))) : double(qint32(be32(e + 4)));
        const double rate = std::max(1.0, double(qint32(be32(e + (wide ? 16 : 8)))) / 65536.0);
        // A zero duration runs to the media's end.
        const double take = duration > 0 ? std::min(duration, end - shown) : end - shown;
        if (mediaTime >= 0)
            reach = std::max(reach, mediaTime + take * rate / span.movieClock * span.mediaClock);
        if (duration == 0)
            break;
        shown += duration;
    }
    return reach;
}

/// `box`'s payload rebuilt with the sample tables under it cut; the path down
/// from the movie is trak > mdia > minf > stbl, mdia's mdhd gives the media clock
/// and trak's edts the edit list.
std::optional<QByteArray> cutContainer(MovieBytes& data, const Box& box, Span span, qint64& dropped, int depth)
{
    if (depth > kMaxDepth)
        return std::nullopt;
    const auto boxes = children(data, box.payload, box.end);
    if (!boxes)
        return std::nullopt;
    if (box.type == fourcc("trak"))
        span.edits.reset();
    for (const Box& b : *boxes) {
        if (b.type == fourcc("mvex") || b.type == fourcc("cmov"))
            return std::nullopt; // fragments or a compressed header
        if (b.type == fourcc("mvhd") || (b.type == fourcc("mdhd") && b.end - b.payload >= 24)) {
            // A movie clock is needed only to follow an edit list (spanTicks).
            const auto clock = clockOf(data, b);
            if (b.type == fourcc("mvhd"))
                span.movieClock = clock.value_or(0);
            else if (!clock)
                return std::nullopt;
            else
                span.mediaClock = *clock;
        }
        if (b.type == fourcc("edts") && box.type == fourcc("trak")) {
            const auto inner = children(data, b.payload, b.end);
            if (!inner)
                return std::nullopt;
            for (const Box& e : *inner)
                if (e.type == fourcc("elst"))
                    span.edits = e;
        }
    }
    QByteArray out;
    for (const Box& b : *boxes) {
        const bool container = b.type == fourcc("trak") || b.type == fourcc("mdia") || b.type == fourcc("minf");
        if (container || b.type == fourcc("stbl")) {
            std::optional<QByteArray> inner;
            if (b.type == fourcc("stbl")) {
                const auto ticks = span.mediaClock > 0 ? spanTicks(data, span) : std::nullopt;
                if (!ticks)
                    return std::nullopt;
                inner = cutSampleTable(data, b, *ticks, dropped);
            } else {
                inner = cutContainer(data, b, span, dropped, depth + 1);
            }
            if (!inner)
                return std::nullopt;
            appendBox(out, b.type, *inner);
        } else {
            const char* whole = hidesSamples(data, b) ? nullptr : data.at(b.start, b.end - b.start);
            if (!whole)
                return std::nullopt;
            out.append(whole, b.end - b.start);
        }
    }
    return out;
}

} // namespace

struct Mp4HeadInput::State {
    std::unique_ptr<QIODevice> file;
    qint64 fileSize = 0;
    qint64 movieAt = 0; ///< where the movie header lies in the file
    qint64 movieSize = 0;
    QByteArray replacement; ///< the cut header, then a free box to the old header's end
    qint64 position = 0;
    AVIOContext* io = nullptr;

    ~State()
    {
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }

    int read(uint8_t* buffer, int size)
    {
        if (position >= fileSize)
            return AVERROR_EOF;
        const qint64 want = std::min<qint64>(size, fileSize - position);
        qint64 done = 0;
        while (done < want) {
            const qint64 at = position + done;
            const qint64 chunk = want - done;
            if (at >= movieAt && at < movieAt + movieSize) {
                const qint64 inside = at - movieAt;
                const qint64 n = std::min<qint64>(chunk, movieSize - inside);
                const qint64 fromReplacement = std::clamp<qint64>(qint64(replacement.size()) - inside, 0, n);
                if (fromReplacement > 0)
                    std::memcpy(buffer + done, replacement.constData() + inside, size_t(fromReplacement));
                std::memset(buffer + done + fromReplacement, 0, size_t(n - fromReplacement));
                done += n;
                continue;
            }
            const qint64 n = at < movieAt ? std::min<qint64>(chunk, movieAt - at) : chunk;
            if (!file->seek(at))
                break;
            const qint64 got = file->read(reinterpret_cast<char*>(buffer + done), n);
            if (got <= 0)
                break;
            done += got;
            if (got < n)
                break;
        }
        position += done;
        return done > 0 ? int(done) : AVERROR_EOF;
    }

    int64_t seek(int64_t offset, int whence)
    {
        whence &= ~AVSEEK_FORCE;
        if (whence == AVSEEK_SIZE)
            return fileSize;
        qint64 target = offset;
        if (whence == SEEK_CUR)
            target = position + offset;
        else if (whence == SEEK_END)
            target = fileSize + offset;
        else if (whence != SEEK_SET)
            return AVERROR(EINVAL);
        if (target < 0)
            return AVERROR(EINVAL);
        position = target;
        return position;
    }

    static int readPacket(void* opaque, uint8_t* buffer, int size)
    {
        return static_cast<State*>(opaque)->read(buffer, size);
    }
    static int64_t seekTo(void* opaque, int64_t offset, int whence)
    {
        return static_cast<State*>(opaque)->seek(offset, whence);
    }
};

Mp4HeadInput::Mp4HeadInput(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

Mp4HeadInput::~Mp4HeadInput() = default;

std::unique_ptr<Mp4HeadInput> Mp4HeadInput::open(const QString& path, double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds) || !QFileInfo(path).isFile())
        return nullptr;
    MediaOpenCount::note(path);
    // Never blocks on a FIFO or device put in the file's place after the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info { };
    auto file = std::make_unique<QFile>();
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || SpecialFileSystem::of(fd)
        || !file->open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return open(std::move(file), seconds, kWorthCutting);
}

std::unique_ptr<Mp4HeadInput> Mp4HeadInput::open(std::unique_ptr<QIODevice> device, double seconds, qint64 worthCutting)
{
    if (!(seconds > 0) || !std::isfinite(seconds) || !device || !device->isOpen() || device->isSequential())
        return nullptr;
    auto s = std::make_unique<State>();
    s->file = std::move(device);
    s->fileSize = s->file->size();

    // The top-level boxes, headers only, to find the movie header.
    bool movie = false, typed = false;
    qint64 at = 0;
    for (int n = 0; at + 8 <= s->fileSize && n < kMaxTopLevelBoxes; ++n) {
        char head[16] = {};
        if (!s->file->seek(at) || s->file->read(head, 16) < 8)
            return nullptr;
        quint64 size = be32(head);
        const quint32 type = be32(head + 4);
        qint64 header = 8;
        if (size == 1) {
            size = be64(head + 8);
            header = 16;
        } else if (size == 0) {
            size = quint64(s->fileSize - at);
        }
        if (size < quint64(header) || size > quint64(s->fileSize - at))
            return nullptr;
        if (n == 0)
            typed = type == fourcc("ftyp") || type == fourcc("moov") || type == fourcc("mdat") || type == fourcc("free")
                || type == fourcc("wide") || type == fourcc("skip");
        // Sample tables outside the movie header are read by the demuxer too.
        if (!typed || type == fourcc("moof") || type == fourcc("mfra") || type == fourcc("trak")
            || type == fourcc("mdia") || type == fourcc("minf") || type == fourcc("stbl") || type == fourcc("stsc")
            || type == fourcc("stsz") || type == fourcc("stco") || type == fourcc("co64") || type == fourcc("edts"))
            return nullptr;
        if (type == fourcc("moov")) {
            if (movie)
                return nullptr;
            movie = true;
            s->movieAt = at;
            s->movieSize = qint64(size);
        }
        at += qint64(size);
    }
    if (!movie || s->movieSize < worthCutting || s->movieSize > kMaxMovieHeader)
        return nullptr;

    MovieBytes header(*s->file, s->movieAt, s->movieSize);
    const auto top = children(header, 0, header.size());
    if (!top || top->size() != 1)
        return nullptr;
    qint64 dropped = 0;
    const auto cut = cutContainer(header, top->front(), Span{seconds}, dropped, 0);
    if (!cut || dropped == 0)
        return nullptr;
    QByteArray replacement;
    appendBox(replacement, fourcc("moov"), *cut);
    const qint64 rest = s->movieSize - replacement.size();
    if (rest < 8)
        return nullptr;
    put32(replacement, quint32(std::min<qint64>(rest, std::numeric_limits<quint32>::max())));
    put32(replacement, fourcc("free"));
    if (rest > std::numeric_limits<quint32>::max())
        return nullptr;
    s->replacement = std::move(replacement);

    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
        return nullptr;
    s->io = avio_alloc_context(buffer, kIoBufferSize, 0, s.get(), &State::readPacket, nullptr, &State::seekTo);
    if (!s->io) {
        av_free(buffer);
        return nullptr;
    }
    s->io->seekable = AVIO_SEEKABLE_NORMAL;
    return std::unique_ptr<Mp4HeadInput>(new Mp4HeadInput(std::move(s)));
}

std::expected<FormatContextPtr, MediaError> Mp4HeadInput::openFormat(ProbedStreams probed)
{
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw)
        return std::unexpected(MediaError::cannotOpen);
    raw->pb = d->io;
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->format_whitelist = av_strdup("mov,mp4,m4a,3gp,3g2,mj2");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "enable_drefs", "0", 0);
    const int rc = avformat_open_input(&raw, "", av_find_input_format("mov"), &options);
    av_dict_free(&options);
    if (rc < 0)
        return std::unexpected(MediaError::cannotOpen);
    FormatContextPtr context(raw);
    if (findStreamInfo(context.get(), probed) < 0)
        return std::unexpected(MediaError::cannotOpen);
    return context;
}

} // namespace oryn::media_detail
