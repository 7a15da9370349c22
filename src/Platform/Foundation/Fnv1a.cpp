#include "Platform/Foundation/Fnv1a.h"

namespace oryn::Fnv1a {

quint64 hash64(QByteArrayView bytes)
{
    constexpr quint64 kOffsetBasis = 0xcbf29ce484222325ULL;
    constexpr quint64 kPrime = 0x100000001b3ULL;
    quint64 hash = kOffsetBasis;
    for (const char byte : bytes) {
        hash ^= static_cast<quint8>(byte);
        hash *= kPrime;
    }
    return hash;
}

QString hex(quint64 value)
{
    return QString::number(value, 16);
}

QString hexOfText(const QString& text)
{
    return hex(hash64(text.toUtf8()));
}

} // namespace oryn::Fnv1a
