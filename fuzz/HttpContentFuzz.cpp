// Feeds arbitrary reply bodies to the HTTP content decoding, under each
// Content-Encoding the client asks for. The first byte picks the encoding.

#include "Platform/Net/HttpContentDecoding.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

constexpr qint64 kCap = 256 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn;
    if (size == 0)
        return 0;
    static const char* const encodings[] = {"gzip", "deflate", "identity", "gzip, deflate", "x-gzip", ""};
    const char* encoding = encodings[data[0] % (sizeof encodings / sizeof *encodings)];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const auto decoded = decodeHttpContent(encoding, body, kCap);
    if (decoded)
        check(decoded->size() <= kCap);
    else
        check(!decoded.error().message.isEmpty());
    return 0;
}
