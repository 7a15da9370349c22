/*
 * Turns a phrase into 48 kHz mono samples by running espeak-ng and reading the WAV it writes to
 * its standard output. phrase looks in a cache shared by all threads and calls speak on a miss;
 * speak runs the program, decodeWav unpacks its output and toOutputRate brings it to the common
 * rate. Every failure along the way comes out as an empty vector.
 */
#include "Core/Engine/Audio/SpokenBabble.h"

#include <QByteArray>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace oryn::SpokenBabble {
namespace {

constexpr int kOutputRate = 48000;
constexpr qint64 kMaxOutputBytes = 16LL * 1024 * 1024;
// Applies to each single wait on the process, not to its whole run.
constexpr int kTimeoutMs = 20000;

/// The 16-bit mono samples of a WAV as the program writes it to its output (its
/// lengths may be left unset, so the data runs to the end).
std::vector<float> decodeWav(const QByteArray& bytes, int* rate)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return {};
    qsizetype at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        // The format must come before the sound: a data chunk met first finds channels still 0 and
        // is refused.
        if (id == "fmt " && body + 16 <= bytes.size()) {
            channels = qFromLittleEndian<quint16>(bytes.constData() + body + 2);
            *rate = int(qFromLittleEndian<quint32>(bytes.constData() + body + 4));
            bits = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        } else if (id == "data") {
            if (channels != 1 || bits != 16 || *rate <= 0)
                return {};
            // A stated length beyond the bytes received is cut back to them, which is how an
            // unset, oversized length still decodes.
            const qsizetype end = std::min<qsizetype>(bytes.size(), body + qsizetype(size));
            std::vector<float> samples;
            samples.reserve(size_t(std::max<qsizetype>(0, end - body) / 2));
            for (qsizetype i = body; i + 1 < end; i += 2)
                samples.push_back(float(qFromLittleEndian<qint16>(bytes.constData() + i)) / 32768.0f);
            return samples;
        }
        if (size > quint32(bytes.size()))
            return {};
        // Chunks are padded to an even length, so a body of 5 bytes moves on by 6.
        at = body + qsizetype(size) + (size & 1);
    }
    return {};
}

std::vector<float> toOutputRate(const std::vector<float>& in, int rate)
{
    // A rate outside 8,000 to 192,000 gives an empty result, which callers treat as a failure.
    if (in.empty() || rate == kOutputRate || rate < 8000 || rate > 192000)
        return rate == kOutputRate ? in : std::vector<float>();
    // Linear steps are enough: the babble is band-passed far below where they alias.
    const double step = double(rate) / kOutputRate;
    const size_t n = size_t(double(in.size()) / step);
    std::vector<float> out(n);
    // At 22,050 Hz the step is 0.459375, so output sample 10 lies at 4.59375 and takes about 59 %
    // of input 5 and 41 % of input 4. Past the last input sample its value is held.
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i) * step;
        const size_t k = size_t(x);
        const double f = x - double(k);
        const float a = in[k], b = k + 1 < in.size() ? in[k + 1] : in[k];
        out[i] = float(a + (b - a) * f);
    }
    return out;
}

std::vector<float> speak(const QString& voice, int pitch, int wordsPerMinute, const QString& text)
{
    // Looked up once per process, so a program installed later is noticed only after a restart.
    static const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    // Every value goes as its own argument, and the text after "--": nothing is
    // read as an option or by a shell.
    process.start(program,
                  {QStringLiteral("-v"), voice, QStringLiteral("-p"), QString::number(std::clamp(pitch, 0, 99)),
                   QStringLiteral("-s"), QString::number(std::clamp(wordsPerMinute, 80, 450)),
                   QStringLiteral("--stdout"), QStringLiteral("--"), text});
    if (!process.waitForStarted(kTimeoutMs))
        return {};
    // Ends the program's standard input, so it cannot sit waiting for more text.
    process.closeWriteChannel();
    QByteArray bytes;
    // Runs until the program has ended and its output is drained. It leaves early when nothing
    // arrives for a whole timeout or the output passes kMaxOutputBytes.
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(kTimeoutMs)
            && process.state() != QProcess::NotRunning)
            break;
        bytes += process.readAllStandardOutput();
        if (bytes.size() > kMaxOutputBytes)
            break;
    }
    // Still running here means the loop gave up: the process is ended and the partial sound thrown
    // away.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kTimeoutMs);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    int rate = 0;
    const std::vector<float> samples = decodeWav(bytes, &rate);
    return toOutputRate(samples, rate);
}

} // namespace

std::vector<float> phrase(const QString& voice, int pitch, int wordsPerMinute, const QString& text)
{
    static std::mutex lock;
    static QHash<QString, std::vector<float>> spoken;
    // The key holds the values as passed, before speak clamps them, so pitches 99 and 120 are
    // stored apart though they sound the same.
    const QString key = voice + u'|' + QString::number(pitch) + u'|' + QString::number(wordsPerMinute) + u'|' + text;
    {
        const std::lock_guard guard(lock);
        if (const auto it = spoken.constFind(key); it != spoken.constEnd())
            return *it;
    }
    // Spoken without holding the lock, so a slow program does not block other callers. Two threads
    // may speak the same new phrase at once; the later insert then replaces the earlier one.
    std::vector<float> samples = speak(voice, pitch, wordsPerMinute, text);
    // Failures are not stored, so the next call tries again.
    if (!samples.empty()) {
        const std::lock_guard guard(lock);
        spoken.insert(key, samples);
    }
    return samples;
}

} // namespace oryn::SpokenBabble
