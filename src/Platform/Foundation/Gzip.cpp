#include "Platform/Foundation/Gzip.h"

#include "Platform/Foundation/ReaderMemory.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace oryn::Gzip {

namespace {

// 15 window bits plus 16 asks zlib for the gzip wrapper rather than its own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr qsizetype kChunk = 256 * 1024;

} // namespace

std::expected<QByteArray, QString> compress(QByteArrayView bytes, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::unexpected(QStringLiteral("The compressor could not start."));
    QByteArray out;
    out.resize(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(bytes.size()))));
    qsizetype consumed = 0;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        // zlib counts in 32-bit units: feed large inputs in slices.
        const qsizetype slice = std::min<qsizetype>(bytes.size() - consumed, INT_MAX / 2);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + consumed));
        stream.avail_in = static_cast<uInt>(slice);
        const bool last = consumed + slice == bytes.size();
        if (out.size() - static_cast<qsizetype>(stream.total_out) < kChunk)
            out.resize(out.size() + kChunk);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(std::min<qsizetype>(out.size() - stream.total_out, INT_MAX / 2));
        result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
        consumed += slice - static_cast<qsizetype>(stream.avail_in);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            deflateEnd(&stream);
            return std::unexpected(QStringLiteral("The data could not be compressed."));
        }
    }
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    return out;
}

namespace {

/// Ends the inflation however its reading ends, a failed allocation included.
struct Inflation {
    z_stream stream{};
    bool started = false;
    ~Inflation()
    {
        if (started)
            inflateEnd(&stream);
    }
};

std::expected<QByteArray, QString> inflateWithin(QByteArrayView bytes, qint64 maxBytes)
{
    Inflation inflation;
    z_stream& stream = inflation.stream;
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK)
        return std::unexpected(QStringLiteral("the decompressor could not start"));
    inflation.started = true;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(std::min<qsizetype>(bytes.size(), INT_MAX / 2));
    QByteArray out;
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        if (static_cast<qint64>(stream.total_out) >= maxBytes)
            return std::unexpected(QStringLiteral("the content is larger than %1 bytes").arg(maxBytes));
        const qsizetype room = static_cast<qsizetype>(std::min<qint64>(kChunk, maxBytes - qint64(stream.total_out)));
        out.resize(static_cast<qsizetype>(stream.total_out) + room);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(room);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_BUF_ERROR && stream.avail_in == 0)
            return std::unexpected(QStringLiteral("the file ends early"));
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return std::unexpected(stream.msg ? QString::fromLatin1(stream.msg) : QStringLiteral("damaged data"));
    }
    const bool trailing = stream.avail_in != 0 || qsizetype(stream.total_in) != bytes.size();
    out.resize(static_cast<qsizetype>(stream.total_out));
    if (trailing)
        return std::unexpected(QStringLiteral("unexpected bytes after the compressed data"));
    return out;
}

} // namespace

std::expected<QByteArray, QString> decompress(QByteArrayView bytes, qint64 maxBytes)
{
    if (!looksCompressed(bytes))
        return std::unexpected(QStringLiteral("not a gzip file"));
    // The output grows a piece at a time up to maxBytes; should the system run
    // short before that, the file is refused, not the process ended.
    return ReaderMemory::orRefuse(
        [&] { return inflateWithin(bytes, maxBytes); },
        [] { return std::expected<QByteArray, QString>(std::unexpected(ReaderMemory::needsMoreMemory())); });
}

bool looksCompressed(QByteArrayView bytes)
{
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1f
        && static_cast<unsigned char>(bytes[1]) == 0x8b;
}

} // namespace oryn::Gzip
