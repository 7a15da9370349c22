#pragma once
// Files for the audio repair tests: made by ffmpeg's lavfi sources, read back
// through the application's own reader.

#include "Platform/Media/AudioPcmReader.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <vector>

namespace oryn::test {

/// A 32-bit float WAV of `source` (a lavfi audio source, e.g. aevalsrc=…), copied
/// into `folder` as `name`.
inline QString lavfiWavIn(const QString& folder, const QString& name, const QString& tag, const QString& source)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString cached = fixtures.make(QStringLiteral("repair_%1_v1.wav").arg(tag), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", source, "-c:a", "pcm_f32le", "-f", "wav", out});
    });
    const QString path = folder + QLatin1Char('/') + name;
    QFile::remove(path);
    if (cached.isEmpty() || !QFile::copy(cached, path))
        return {};
    return path;
}

/// The whole file as interleaved float samples, with its format.
struct ReadBack {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
    qint64 frames() const { return channels ? qint64(samples.size()) / channels : 0; }
};
inline ReadBack readBack(const QString& path)
{
    ReadBack out;
    auto reader = AudioPcmReader::open(path);
    if (!reader)
        return out;
    out.rate = (*reader)->sampleRate();
    out.channels = (*reader)->channelCount();
    (void)(*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        const size_t n = planes.front().size();
        for (size_t i = 0; i < n; ++i)
            for (const auto& plane : planes)
                out.samples.push_back(plane[i]);
        return true;
    });
    return out;
}

/// `path` through ffmpeg's `filter`, as interleaved float at the file's own format.
inline std::vector<float> ffmpegFiltered(const QString& path, const QString& filter)
{
    const QString out = path + QStringLiteral(".ref.f32");
    QFile::remove(out);
    if (!MediaFixtures::ffmpeg(
            {"-i", path, "-af", QStringLiteral("aformat=sample_fmts=flt,") + filter, "-f", "f32le", out}))
        return {};
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

} // namespace oryn::test

#include <QEventLoop>
#include <QObject>

#include <complex>
#include <functional>

#include "Platform/Dsp/Stft.h"

namespace oryn::test {

/// Runs the event loop until `done()` holds, re-checking on each `changed` of `store`.
template <class Store>
void waitUntil(Store& store, const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QObject::connect(&store, &Store::changed, &loop, [&] {
        if (done())
            loop.quit();
    });
    loop.exec();
}

/// Mean power of channel `channel` in [loHz, hiHz) over [from, to) seconds, in dB,
/// from a 4096-point STFT; a full-scale sine in the band reads about 0.
inline double bandDB(const std::vector<float>& interleaved, int channels, int channel, int rate, double loHz,
                     double hiHz, double from, double to)
{
    Stft stft(4096);
    std::vector<float> mono;
    for (size_t i = size_t(from * rate); i < size_t(to * rate) && i * channels < interleaved.size(); ++i)
        mono.push_back(interleaved[i * size_t(channels) + size_t(channel)]);
    std::vector<float> out(mono.size());
    double sum = 0;
    int frames = 0;
    stft.process(mono.data(), out.data(), int(mono.size()), 1, [&](std::complex<float>* bins, int count) {
        if (++frames <= 3)
            return;
        for (int k = 0; k < count; ++k) {
            const double hz = double(k) * rate / 4096;
            if (hz >= loHz && hz < hiHz)
                sum += std::norm(bins[k]);
        }
    });
    const double windowEnergy = 3.0 * 4096 / 8.0;
    return 10 * std::log10(2 * 2 * sum / (std::max(frames - 3, 1) * 4096 * windowEnergy) + 1e-30);
}

} // namespace oryn::test

#include "Platform/Media/CafStream.h"

namespace oryn::test {

/// Writes interleaved float samples as a CAF file; empty on failure.
inline QString writeCaf(const QString& path, int rate, int channels, const std::vector<float>& samples)
{
    QFile::remove(path);
    auto stream = AudioFileWriter::CafStream::open(path, rate, channels);
    if (!stream || !(*stream)->append(samples.data(), int(samples.size() / size_t(channels))) || !(*stream)->finish())
        return {};
    return path;
}

} // namespace oryn::test
