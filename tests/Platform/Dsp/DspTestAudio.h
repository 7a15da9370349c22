#pragma once
// Sound for the kernel tests: made by ffmpeg's lavfi sources and, for reference,
// passed through ffmpeg's own filters, as raw 32-bit float.

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QFile>

#include <vector>

namespace oryn::test {

inline std::vector<float> readF32(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

/// `source` (a lavfi audio source) as float samples, interleaved, after `filter`
/// (empty for none), cached by their text.
inline std::vector<float> lavfiF32(const QString& source, const QString& filter = {})
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash((source + QLatin1Char('#') + filter).toUtf8(), QCryptographicHash::Sha1).toHex());
    const QString path = fixtures.make(QStringLiteral("dsp_%1_v1.f32").arg(key), [&](const QString& out) {
        QString chain = QStringLiteral("aformat=sample_fmts=flt");
        if (!filter.isEmpty())
            chain += QLatin1Char(',') + filter;
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-af", chain, "-f", "f32le", out});
    });
    return readF32(path);
}

} // namespace oryn::test
