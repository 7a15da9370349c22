/*
 * Builds 48 kHz sample buffers in memory and turns such a buffer into WAV bytes. The music and
 * effect generators are pure calculations from their arguments, so equal input gives equal
 * samples; speech instead runs an external program and reads back the file it wrote. The
 * generators share no state, and each returns an InterleavedAudio that wavBytes can encode.
 * Failures of the program, the temporary folder or the file come back as error text, while
 * out-of-range numbers are clamped.
 */
#include "Tools/Standins/MediaGenerationAudio.h"

#include "Platform/Media/AudioPcmReader.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace oryn::MediaGenerationAudio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Twelve steps double the frequency: 110 Hz raised by 12 gives 220 Hz, and by 19 about 330 Hz.
double semitones(double hz, int steps)
{
    return hz * std::pow(2.0, steps / 12.0);
}

} // namespace

InterleavedAudio music(double seconds, int bpm, int channels)
{
    InterleavedAudio audio;
    audio.sampleRate = kSampleRate;
    audio.channels = std::clamp(channels, 1, 2);
    // The product is cut to whole frames, so 0 seconds gives an empty buffer and the loop below
    // does not run. One frame holds one sample per channel, hence the multiplication in the
    // resize.
    const qint64 frames = qint64(std::clamp(seconds, 0.0, 3600.0) * kSampleRate);
    audio.samples.resize(frames * audio.channels);
    const double beat = 60.0 / std::clamp(bpm, 20, 400);
    // At 120 bpm a beat lasts 0.5 s and a bar 2 s, so the four chords repeat every 8 s.
    const double bar = 4 * beat;
    // Chord tones above the root, in semitones: A major, E major, F# minor, D major.
    static constexpr std::array<std::array<int, 3>, 4> kChords{
        {{12, 16, 19}, {19, 23, 26}, {21, 24, 28}, {17, 21, 24}}};
    float* out = audio.samples.data();
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        // With 2 s bars, t = 9 s gives 4.5, cut to bar 4, and 4 % 4 returns to the first chord.
        const auto chordIndex = qint64(t / bar) % 4;
        const double inBar = std::fmod(t, bar);
        // A short rise and fall at each bar keeps the chord changes free of clicks.
        const double envelope = std::min({1.0, inBar / 0.02, (bar - inBar) / 0.02});
        // The root has no envelope and sounds through the chord changes. Its 0.40 plus three chord
        // tones at 0.10 peaks at 0.70 at most, so the later clamp does not distort the wave.
        double value = 0.40 * std::sin(kTwoPi * kRootHz * t);
        for (int step : kChords[std::size_t(chordIndex)])
            value += 0.10 * envelope * std::sin(kTwoPi * semitones(kRootHz, step) * t);
        const auto sample = float(std::clamp(value, -1.0, 1.0));
        for (int c = 0; c < audio.channels; ++c)
            *out++ = sample;
    }
    return audio;
}

InterleavedAudio soundEffect(const QString& category, double seconds, double intensity)
{
    InterleavedAudio audio;
    audio.sampleRate = kSampleRate;
    audio.channels = 1;
    const qint64 frames = qint64(std::clamp(seconds, 0.0, 600.0) * kSampleRate);
    audio.samples.resize(frames);
    // The gain runs from 0.2 to 0.8, so intensity 0 is still audible. A NaN or infinite intensity
    // counts as 0.5, which also gives a gain of 0.5.
    const double gain = 0.2 + 0.6 * std::clamp(std::isfinite(intensity) ? intensity : 0.5, 0.0, 1.0);
    const QString lower = category.toLower();
    const bool sweep = lower.contains(u"whoosh") || lower.contains(u"sweep") || lower.contains(u"riser");
    // The floor keeps the divisions by length defined however few frames there are.
    const double length = std::max(1e-3, double(frames) / kSampleRate);
    quint32 state = 0x12345678u;
    double phase = 0;
    for (qint64 i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        double value = 0;
        if (sweep) {
            // An exponential rise from 200 Hz to 4 kHz under a sine-shaped swell.
            const double hz = 200.0 * std::pow(20.0, t / length);
            // The phase is summed step by step because the frequency changes with each sample;
            // computing it as frequency times t would make the pitch rise faster than intended.
            phase += kTwoPi * hz / kSampleRate;
            value = std::sin(phase) * std::sin(std::numbers::pi * t / length);
        } else {
            // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. The upper 24
            // bits are then scaled to the range from -1 up to, but not including, 1.
            state = state * 1664525u + 1013904223u;
            const double noise = double(state >> 8) / double(1u << 24) * 2.0 - 1.0;
            // The decay ends near e^-4, about 0.018 of the start, whatever the length, and the
            // first 5 ms fade in so that the noise does not begin with a jump.
            value = noise * std::exp(-4.0 * t / length) * std::min(1.0, t / 0.005);
        }
        audio.samples[i] = float(gain * value);
    }
    return audio;
}

std::expected<InterleavedAudio, QString> speech(const QString& script, double speakingRate)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty())
        return std::unexpected(QStringLiteral("espeak-ng is not installed"));
    // The folder and the file in it are deleted when this object goes out of scope, so the samples
    // must be copied out before returning.
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::unexpected(QStringLiteral("no temporary folder for the speech"));
    const QString raw = dir.filePath(QStringLiteral("speech.wav"));
    // A rate of 1 means 175 words a minute; the clamp to 0.5–2.0 limits the result to 88–350.
    const int wordsPerMinute =
        int(std::lround(175 * std::clamp(std::isfinite(speakingRate) ? speakingRate : 1.0, 0.5, 2.0)));
    QProcess process;
    // The script goes in on standard input, never on the command line.
    process.start(
        program,
        {QStringLiteral("--stdin"), QStringLiteral("-s"), QString::number(wordsPerMinute), QStringLiteral("-w"), raw});
    if (!process.waitForStarted(10'000))
        return std::unexpected(QStringLiteral("espeak-ng did not start"));
    process.write(script.toUtf8());
    // Closing the channel signals end of input; without it a program that reads standard input to
    // its end would keep waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::unexpected(QStringLiteral("espeak-ng failed"));
    auto reader = AudioPcmReader::open(raw);
    if (!reader)
        return std::unexpected(QStringLiteral("espeak-ng wrote no readable sound"));
    InterleavedAudio audio;
    audio.sampleRate = kSampleRate;
    audio.channels = 1;
    auto read = (*reader)->readMonoFloat(kSampleRate, [&](std::span<const float> samples) {
        audio.samples.append(QList<float>(samples.begin(), samples.end()));
        return true;
    });
    // A file that opens but yields no samples is also an error, so a successful result is never
    // empty.
    if (!read || audio.samples.isEmpty())
        return std::unexpected(QStringLiteral("espeak-ng wrote no readable sound"));
    return audio;
}

std::expected<QByteArray, QString> wavBytes(const InterleavedAudio& audio)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return std::unexpected(QStringLiteral("no temporary folder for the sound"));
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    if (auto written = AudioFileWriter::write(audio, path, AudioFileWriter::Kind::wav); !written)
        return std::unexpected(written.error());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(QStringLiteral("the sound could not be read back"));
    // The bytes are read into memory before the temporary folder is removed.
    return file.readAll();
}

} // namespace oryn::MediaGenerationAudio
