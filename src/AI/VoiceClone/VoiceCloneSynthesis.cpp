/*
 * Turns a script into a WAV file in one pass on the calling thread. Sentences are spoken and
 * trimmed one at a time and joined with pauses; the joined speech is then pitch-shifted,
 * resampled, given its gain and written. Pitch is measured and moved on the whole speech, so every
 * sentence gets the same ratio. Gain comes after resampling because the peak must be measured on
 * the samples that reach the file. Each failure returns a message in place of a render.
 */
#include "AI/VoiceClone/VoiceCloneSynthesis.h"

#include "AI/VoiceClone/VoicePitch.h"
#include "Platform/Dsp/RubberBandPitchShifter.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Speech/SpeechSynthesizer.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <ebur128.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace oryn {
namespace {

// Cuts what lies below −50 dBFS at both ends of a sentence.
void trimSilence(QList<float>& samples)
{
    constexpr float floor = 0.0032f;
    qsizetype first = 0;
    while (first < samples.size() && std::abs(samples.at(first)) < floor)
        ++first;
    // Stopping at `first` keeps the range valid: an all-quiet sentence ends with both indices
    // equal and becomes empty.
    qsizetype last = samples.size();
    while (last > first && std::abs(samples.at(last - 1)) < floor)
        --last;
    samples = samples.mid(first, last - first);
}

std::vector<float> resampled(const QList<float>& in, int from, int to)
{
    // Room for the expected length plus some slack: 22,050 samples going from 22,050 Hz to 48,000
    // Hz get 48,256 places. `made` then cuts the vector to what was really produced. An error
    // returns an empty vector, which `render` reports.
    std::vector<float> out(size_t(double(in.size()) * to / from) + 256);
    size_t made = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    if (soxr_oneshot(from, to, 1, in.constData(), size_t(in.size()), nullptr, out.data(), out.size(), &made, &io,
                     &quality, nullptr))
        return {};
    out.resize(made);
    return out;
}

// Shifts in place and keeps the length. The shifter's output trails its input by `lag` frames, so
// that many zeros are appended to push the tail through, and the same number is dropped from the
// front. Without both steps the speech would start late and lose its end.
void shiftPitch(QList<float>& samples, int rate, double ratio)
{
    RubberBandPitchShifter::Setup setup;
    setup.sampleRate = rate;
    setup.channels = 1;
    setup.pitchScale = ratio;
    setup.preserveFormants = true;
    // The faster engine: speech needs no more, and a long script stays quick.
    setup.finer = false;
    RubberBandPitchShifter shifter(setup);
    const qsizetype length = samples.size();
    const int lag = shifter.latencyFrames();
    samples.resize(length + lag, 0.0f);
    constexpr int block = 1024;
    for (qsizetype at = 0; at < samples.size(); at += block)
        shifter.process(samples.data() + at, int(std::min<qsizetype>(block, samples.size() - at)));
    samples = samples.mid(lag, length);
}

double truePeak(const std::vector<float>& samples, int rate)
{
    struct Deleter {
        void operator()(ebur128_state* s) const { ebur128_destroy(&s); }
    };
    std::unique_ptr<ebur128_state, Deleter> state(
        ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_TRUE_PEAK));
    double peak = 0;
    if (!state || ebur128_add_frames_float(state.get(), samples.data(), samples.size()) != EBUR128_SUCCESS
        || ebur128_true_peak(state.get(), 0, &peak) != EBUR128_SUCCESS) {
        // If the loudness library fails, the largest sample stands in; it can miss peaks between
        // samples, but still gives the gain step a limit to work from.
        for (const float s : samples)
            peak = std::max(peak, double(std::abs(s)));
    }
    return peak;
}

} // namespace

QString VoiceCloneSynthesis::voiceFor(const QString& languageTag)
{
    // Brings tags to one form before lookup: " en_IN" becomes "en-in", and if there is no such
    // voice, "en" is tried.
    const QString tag = languageTag.trimmed().toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (!tag.isEmpty() && SpeechSynthesizer::hasVoice(tag))
        return tag;
    const QString language = tag.section(QLatin1Char('-'), 0, 0);
    if (!language.isEmpty() && SpeechSynthesizer::hasVoice(language))
        return language;
    return QStringLiteral("en");
}

QStringList VoiceCloneSynthesis::sentences(const QString& script)
{
    // The lookbehind leaves the mark with its sentence, and the white space is required: "Pay 3.50
    // now. Go!" gives "Pay 3.50 now." and "Go!".
    static const QRegularExpression end(QStringLiteral("(?<=[.?!])\\s+"));
    QStringList out;
    for (const QString& piece : script.split(end, Qt::SkipEmptyParts))
        if (!piece.trimmed().isEmpty())
            out.append(piece.trimmed());
    return out;
}

QString VoiceCloneSynthesis::nextFileName(const QString& folder)
{
    const QDir dir(folder);
    // Counts from 1 each time, so a gap left by a deleted file is filled first.
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("AI Voice %1.wav").arg(n);
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

std::expected<VoiceCloneRender, QString> VoiceCloneSynthesis::render(const QString& script,
                                                                     const VoiceCloneConfig& config,
                                                                     std::optional<double> profileF0,
                                                                     const QString& folder, JobContext* job)
{
    const QStringList parts = sentences(script.left(SpeechSynthesizer::kMaxTextLength));
    if (parts.isEmpty())
        return std::unexpected(QStringLiteral("There is no text to speak."));
    const QString voice = voiceFor(config.outputLanguage);
    // Finiteness is tested first because `std::clamp` lets NaN through. The limits give 88 to 350
    // words a minute.
    const double rate = std::isfinite(config.rateAdjust) ? std::clamp(config.rateAdjust, 0.5, 2.0) : 1.0;
    const int wordsPerMinute = int(std::lround(kBaseWordsPerMinute * rate));
    const double pauseSeconds = config.useNaturalPauses ? 0.4 : 0.12;

    QList<float> speech;
    int speechRate = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (job && job->isCancelled())
            return std::unexpected(QStringLiteral("The synthesis was cancelled."));
        auto spoken = SpeechSynthesizer::synthesize(parts.at(i), voice, wordsPerMinute);
        if (!spoken)
            return std::unexpected(spoken.error());
        speechRate = spoken->sampleRate;
        trimSilence(spoken->samples);
        // A pause goes only between two pieces with sound, so a sentence trimmed to nothing adds
        // no silence. At 22,050 Hz, 0.4 s is 8,820 zeros.
        if (!speech.isEmpty() && !spoken->samples.isEmpty())
            speech.resize(speech.size() + qsizetype(pauseSeconds * speechRate), 0.0f);
        speech += spoken->samples;
        // Speaking fills the first 90%; the rest is reported once the file is written.
        if (job)
            job->setProgress(0.9f * float(i + 1) / float(parts.size()));
    }
    if (speech.isEmpty() || speechRate <= 0)
        return std::unexpected(QStringLiteral("The speech synthesizer produced no sound."));

    const double semitones = std::isfinite(config.pitchAdjust) ? std::clamp(config.pitchAdjust, -12.0, 12.0) : 0.0;
    double ratio = std::pow(2.0, semitones / 12.0);
    // Moves the speech's own median onto the profile's, on top of the semitones: own 100 Hz,
    // profile 120 Hz and +12 semitones give 2 × 1.2 = 2.4. With no voiced frame there is no
    // median, and the semitones act alone.
    if (profileF0 && *profileF0 > 0) {
        const QList<float> slow = VoicePitch::toAnalysisRate(speech, speechRate);
        if (const std::optional<double> own = VoicePitch::median(VoicePitch::voicedF0(slow)))
            ratio *= *profileF0 / *own;
    }
    ratio = std::clamp(ratio, 0.25, 4.0);
    // A shift under about two cents is skipped, which leaves the samples untouched.
    if (std::abs(ratio - 1.0) > 1e-3)
        shiftPitch(speech, speechRate, ratio);

    std::vector<float> out = resampled(speech, speechRate, kOutputRate);
    if (out.empty())
        return std::unexpected(QStringLiteral("The voice could not be brought to 48 kHz."));
    const double energy = std::isfinite(config.energyAdjust) ? std::clamp(config.energyAdjust, -1.0, 1.0) : 0.0;
    double gain = std::pow(10.0, energy * 6.0 / 20.0);
    const double peak = truePeak(out, kOutputRate);
    const double ceiling = std::pow(10.0, kPeakCeilingDB / 20.0);
    // Example: a peak of 0.6 with energy 1 (gain about 1.995) would reach 1.197, above the ceiling
    // of about 0.891, so the gain drops to about 1.485. Speech already over the ceiling is turned
    // down even at energy 0.
    if (peak > 0 && peak * gain > ceiling)
        gain = ceiling / peak;
    InterleavedAudio audio;
    audio.sampleRate = kOutputRate;
    audio.channels = 1;
    audio.samples.reserve(qsizetype(out.size()));
    for (const float s : out)
        audio.samples.append(std::clamp(float(s * gain), -1.0f, 1.0f));

    // The last chance to cancel before anything touches the disk.
    if (job && job->isCancelled())
        return std::unexpected(QStringLiteral("The synthesis was cancelled."));
    if (!QDir().mkpath(folder))
        return std::unexpected(QStringLiteral("The folder %1 could not be created.").arg(folder));
    const QString path = QDir(folder).filePath(nextFileName(folder));
    if (auto written = AudioFileWriter::write(audio, path, AudioFileWriter::Kind::wav); !written) {
        // A failed write may leave a partial file, which would also take up its number.
        QFile::remove(path);
        return std::unexpected(written.error());
    }
    if (job)
        job->setProgress(1.0f);
    VoiceCloneRender result;
    result.path = path;
    result.frames = audio.frameCount();
    result.sampleRate = kOutputRate;
    return result;
}

} // namespace oryn
