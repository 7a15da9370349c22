/*
 * Hashes the clip id, frame and stream with SHA-1 and keeps the digest's first eight bytes as the
 * seed, so equal inputs draw equal noise in any run.
 */
#include "Core/Engine/Picture/SeededNoise.h"

#include <QCryptographicHash>

#include <cstring>

namespace oryn {

SeededNoise::SeededNoise(const QString& clipID, qint64 frame, quint64 stream)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(clipID.toUtf8());
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&frame), sizeof frame));
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&stream), sizeof stream));
    const QByteArray digest = hash.result();
    std::memcpy(&m_seed, digest.constData(), sizeof m_seed);
}

} // namespace oryn
