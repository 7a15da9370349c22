#include "Platform/Net/HttpContentDecoding.h"

#include "Platform/Foundation/ReaderMemory.h"

#include <QList>

#include <zlib.h>

#include <algorithm>

namespace oryn {

namespace {

NetError undecodable(const QString& why)
{
    return {NetErrorKind::connection, QStringLiteral("The reply could not be decoded: %1.").arg(why)};
}

NetError tooLarge(qint64 maxBytes)
{
    return {NetErrorKind::tooLarge, QStringLiteral("The reply is larger than %1 bytes.").arg(maxBytes)};
}

enum class Wrapper { gzip, zlib, raw };

int windowBits(Wrapper wrapper)
{
    switch (wrapper) {
    case Wrapper::gzip: return 15 + 16;
    case Wrapper::zlib: return 15;
    case Wrapper::raw: return -15;
    }
    return 15;
}

// Inflates all of `input`, which must end exactly with the end of its (last)
// stream; gzip may hold several members one after the other.
std::expected<QByteArray, NetError> inflateAll(QByteArrayView input, Wrapper wrapper, qint64 maxBytes)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(wrapper)) != Z_OK)
        return std::unexpected(undecodable(QStringLiteral("no decompressor")));
    struct Closer {
        z_stream* s;
        ~Closer() { inflateEnd(s); }
    } closer{&stream};

    QByteArray output;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    char chunk[64 * 1024];
    bool ended = input.isEmpty() && wrapper != Wrapper::raw;
    while (stream.avail_in > 0) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int rc = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        if (output.size() + produced > maxBytes)
            return std::unexpected(tooLarge(maxBytes));
        output.append(chunk, produced);
        if (rc == Z_STREAM_END) {
            ended = true;
            if (stream.avail_in == 0)
                break;
            if (wrapper != Wrapper::gzip)
                return std::unexpected(undecodable(QStringLiteral("data after the end of the stream")));
            if (inflateReset(&stream) != Z_OK)
                return std::unexpected(undecodable(QStringLiteral("no decompressor")));
            ended = false;
            continue;
        }
        if (rc == Z_BUF_ERROR && produced == 0)
            break; // no progress possible: the input stops mid-stream
        if (rc != Z_OK)
            return std::unexpected(
                undecodable(stream.msg ? QString::fromLatin1(stream.msg) : QStringLiteral("corrupt data")));
    }
    // Drain what zlib still holds after the last input byte.
    while (!ended) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        const int rc = inflate(&stream, Z_FINISH);
        const qsizetype produced = qsizetype(sizeof chunk - stream.avail_out);
        if (output.size() + produced > maxBytes)
            return std::unexpected(tooLarge(maxBytes));
        output.append(chunk, produced);
        if (rc == Z_STREAM_END)
            ended = true;
        else if (produced == 0)
            break;
    }
    if (!ended)
        return std::unexpected(undecodable(QStringLiteral("the compressed data is cut off")));
    return output;
}

std::expected<QByteArray, NetError> decodeOne(QByteArrayView encoding, QByteArrayView body, qint64 maxBytes)
{
    if (encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0) {
        if (body.size() > maxBytes)
            return std::unexpected(tooLarge(maxBytes));
        return body.toByteArray();
    }
    if (encoding.compare("gzip", Qt::CaseInsensitive) == 0 || encoding.compare("x-gzip", Qt::CaseInsensitive) == 0)
        return inflateAll(body, Wrapper::gzip, maxBytes);
    if (encoding.compare("deflate", Qt::CaseInsensitive) == 0) {
        // "deflate" means the zlib format, but some servers send a raw stream;
        // the zlib header's check bits tell them apart.
        const bool zlibHeader =
            body.size() >= 2 && (uchar(body[0]) & 0x0f) == 8 && ((uchar(body[0]) << 8) | uchar(body[1])) % 31 == 0;
        return inflateAll(body, zlibHeader ? Wrapper::zlib : Wrapper::raw, maxBytes);
    }
    return std::unexpected(
        undecodable(QStringLiteral("the content encoding \"%1\" is not supported")
                        .arg(QString::fromLatin1(encoding.first(std::min<qsizetype>(encoding.size(), 40))))));
}

} // namespace

std::expected<QByteArray, NetError> decodeHttpContent(QByteArrayView contentEncoding, QByteArrayView body,
                                                      qint64 maxBytes)
{
    // Encodings are listed in the order they were applied; undo them backwards.
    QList<QByteArray> encodings;
    for (const QByteArray& part : contentEncoding.toByteArray().split(',')) {
        const QByteArray name = part.trimmed();
        if (!name.isEmpty())
            encodings.append(name);
    }
    if (encodings.size() > 4)
        return std::unexpected(undecodable(QStringLiteral("too many content encodings")));
    // Each step is capped at maxBytes; a cap the system has not the memory for
    // refuses the reply.
    return ReaderMemory::orRefuse(
        [&]() -> std::expected<QByteArray, NetError> {
            QByteArray current = body.toByteArray();
            if (encodings.isEmpty())
                return decodeOne({}, current, maxBytes);
            for (auto it = encodings.crbegin(); it != encodings.crend(); ++it) {
                auto decoded = decodeOne(*it, current, maxBytes);
                if (!decoded)
                    return decoded;
                current = std::move(*decoded);
            }
            return current;
        },
        [] {
            return std::expected<QByteArray, NetError>(std::unexpected(undecodable(ReaderMemory::needsMoreMemory())));
        });
}

} // namespace oryn
