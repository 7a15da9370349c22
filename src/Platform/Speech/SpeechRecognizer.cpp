#include "Platform/Speech/SpeechRecognizer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/err.h>
#include <sphinxbase/feat.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSpeech, "oryn.speech")

/// Frames of the decoder per second.
constexpr double kFramesPerSecond = 100.0;
/// Samples handed to the decoder at a time: a tenth of a second, so a cancel is seen soon.
constexpr size_t kBlock = 1600;
/// Samples in one decoder frame.
constexpr size_t kFrameSamples = 160;

// Pauses. A frame is quiet when its RMS lies kQuietBelowPeakDb under the loudest
// frame heard so far and under kQuietCeiling (full scale 1). A run of quiet frames
// of kPauseFrames or more ends the utterance kPadFrames into the quiet; the next one
// starts kPadFrames before the next sound, so every utterance keeps a little quiet
// at both ends, as the models expect. Nothing in between is decoded: the decoder
// costs the same for a frame of silence as for one of speech. Background noise
// that never falls that far below the speech leaves the audio in one utterance.
constexpr double kQuietBelowPeakDb = 30.0;
constexpr double kQuietCeiling = 0.01; // -40 dBFS
constexpr int kPauseFrames = 60;
constexpr int kPadFrames = 25;

/// Sphinx keeps its log and some set-up state process-wide: decoders are made and
/// freed one at a time, and its log is switched off once (a decoder's own "-logfn"
/// would reopen the shared log file under another decoder's feet).
std::mutex& setupMutex()
{
    static std::mutex mutex;
    return mutex;
}

void silenceSphinxLog()
{
    static std::once_flag once;
    std::call_once(once, [] { err_set_logfp(nullptr); });
}

struct ModelFiles {
    QString acoustic;
    QString language;
    QString dictionary;
};

std::optional<ModelFiles> modelFiles(const QString& locale, const QString& folder)
{
    // Only US English models exist here; every English locale uses them.
    if (!locale.startsWith(QStringLiteral("en"), Qt::CaseInsensitive))
        return std::nullopt;
    ModelFiles files{folder + QStringLiteral("/en-us/en-us"), folder + QStringLiteral("/en-us/en-us.lm.bin"),
                     folder + QStringLiteral("/en-us/cmudict-en-us.dict")};
    if (!QFileInfo(files.acoustic).isDir() || !QFileInfo(files.language).isFile()
        || !QFileInfo(files.dictionary).isFile())
        return std::nullopt;
    return files;
}

/// Sentence marks, silence and noises ("<sil>", "[NOISE]", "++UH++") are not words.
bool isFiller(const QString& word)
{
    return word.isEmpty() || word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('['))
        || word.startsWith(QStringLiteral("++"));
}

} // namespace

struct SpeechRecognizer::State {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    /// The cepstral mean the decoder starts from. Live normalisation moves it with
    /// every utterance heard; each recognition starts from it again, so what a
    /// recogniser heard before (another clip, a tone) does not change what it hears.
    std::vector<mfcc_t> initialMean;

    // One recognition (begin … finish).
    QList<RecognizedWord> words;
    std::vector<qint16> partial; ///< samples short of a whole frame
    std::vector<qint16> quiet; ///< quiet frames after the last sound, not yet decoded
    qint64 framesSeen = 0; ///< whole frames taken in
    qint64 utteranceStart = -1; ///< its first frame; -1 between utterances
    double peakRms = 0;

    ~State()
    {
        std::lock_guard lock(setupMutex());
        if (decoder)
            ps_free(decoder);
        if (config)
            cmd_ln_free_r(config);
    }
};

SpeechRecognizer::SpeechRecognizer(std::unique_ptr<State> state)
    : d(std::move(state))
{
}

SpeechRecognizer::~SpeechRecognizer() = default;

QString SpeechRecognizer::defaultModelFolder()
{
    return QStringLiteral(ORYN_POCKETSPHINX_MODELDIR);
}

bool SpeechRecognizer::isAvailable(const QString& locale, const QString& modelFolder)
{
    return modelFiles(locale, modelFolder).has_value();
}

std::unique_ptr<SpeechRecognizer> SpeechRecognizer::create(const QString& locale, const QString& modelFolder)
{
    const auto files = modelFiles(locale, modelFolder);
    if (!files)
        return nullptr;
    const QByteArray acoustic = QFile::encodeName(files->acoustic);
    const QByteArray language = QFile::encodeName(files->language);
    const QByteArray dictionary = QFile::encodeName(files->dictionary);
    silenceSphinxLog();
    auto state = std::make_unique<State>();
    std::unique_lock lock(setupMutex());
    state->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.constData(), "-lm", language.constData(),
                                "-dict", dictionary.constData(), "-samprate", "16000",
                                // Keep every frame: the voice-activity filter drops
                                // silence, and word times would shift with it.
                                "-remove_silence", "no", nullptr);
    if (!state->config) {
        lock.unlock();
        qCWarning(lcSpeech) << "The speech models cannot be configured";
        return nullptr;
    }
    state->decoder = ps_init(state->config);
    lock.unlock();
    if (!state->decoder) {
        qCWarning(lcSpeech) << "The speech models cannot be loaded from" << modelFolder;
        return nullptr;
    }
    if (const feat_t* features = ps_get_feat(state->decoder); features && features->cmn_struct) {
        const cmn_t* mean = features->cmn_struct;
        state->initialMean.assign(mean->cmn_mean, mean->cmn_mean + mean->veclen);
    }
    return std::unique_ptr<SpeechRecognizer>(new SpeechRecognizer(std::move(state)));
}

QList<RecognizedWord> SpeechRecognizer::recognize(std::span<const qint16> samples, const std::atomic<bool>* cancel)
{
    if (samples.empty() || !begin())
        return {};
    for (size_t at = 0; at < samples.size(); at += kBlock) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
        feed(samples.subspan(at, std::min(kBlock, samples.size() - at)));
    }
    return finish();
}

bool SpeechRecognizer::begin()
{
    // A new stream: the front end's noise estimate starts afresh, and so does the
    // cepstral mean.
    if (ps_start_stream(d->decoder) < 0)
        return false;
    if (const feat_t* features = ps_get_feat(d->decoder); features && features->cmn_struct && !d->initialMean.empty())
        cmn_live_set(features->cmn_struct, d->initialMean.data());
    d->words.clear();
    d->partial.clear();
    d->quiet.clear();
    d->framesSeen = 0;
    d->utteranceStart = -1;
    d->peakRms = 0;
    return true;
}

void SpeechRecognizer::feed(std::span<const qint16> samples)
{
    while (!samples.empty()) {
        if (d->partial.empty() && samples.size() >= kFrameSamples) {
            takeFrame(samples.first(kFrameSamples));
            samples = samples.subspan(kFrameSamples);
            continue;
        }
        const size_t take = std::min(kFrameSamples - d->partial.size(), samples.size());
        d->partial.insert(d->partial.end(), samples.begin(), samples.begin() + take);
        samples = samples.subspan(take);
        if (d->partial.size() == kFrameSamples) {
            const std::vector<qint16> frame = std::exchange(d->partial, {});
            takeFrame(frame);
        }
    }
}

void SpeechRecognizer::takeFrame(std::span<const qint16> frame)
{
    double sum = 0;
    for (const qint16 v : frame)
        sum += double(v) * v;
    const double rms = std::sqrt(sum / double(frame.size())) / 32768.0;
    d->peakRms = std::max(d->peakRms, rms);
    const bool quiet = rms < kQuietCeiling && rms <= d->peakRms * std::pow(10.0, -kQuietBelowPeakDb / 20.0);
    ++d->framesSeen;
    if (quiet) {
        d->quiet.insert(d->quiet.end(), frame.begin(), frame.end());
        const qint64 quietFrames = qint64(d->quiet.size() / kFrameSamples);
        if (d->utteranceStart >= 0 && quietFrames == kPauseFrames) {
            decode(std::span<const qint16>(d->quiet).first(kPadFrames * kFrameSamples));
            endUtterance();
        }
        // Between utterances only the lead-in of the next one is kept.
        if (d->utteranceStart < 0 && quietFrames > kPadFrames)
            d->quiet.erase(d->quiet.begin(), d->quiet.end() - qsizetype(kPadFrames * kFrameSamples));
        return;
    }
    if (d->utteranceStart < 0) {
        const qint64 lead = qint64(d->quiet.size() / kFrameSamples);
        if (ps_start_utt(d->decoder) < 0) {
            d->quiet.clear();
            return;
        }
        d->utteranceStart = d->framesSeen - 1 - lead;
    }
    decode(d->quiet);
    d->quiet.clear();
    decode(frame);
}

void SpeechRecognizer::decode(std::span<const qint16> samples)
{
    if (!samples.empty())
        ps_process_raw(d->decoder, samples.data(), samples.size(), FALSE, FALSE);
}

void SpeechRecognizer::endUtterance()
{
    const double offset = double(d->utteranceStart) / kFramesPerSecond;
    d->utteranceStart = -1;
    if (ps_end_utt(d->decoder) < 0)
        return;
    logmath_t* logmath = ps_get_logmath(d->decoder);
    static const QRegularExpression alternative(QStringLiteral("\\(\\d+\\)$"));
    // Segment frames keep counting from the decoder's first utterance; the last
    // segment (silence or the sentence end) closes this utterance's last frame.
    int lastFrame = -1;
    const qsizetype firstWord = d->words.size();
    for (ps_seg_t* segment = ps_seg_iter(d->decoder); segment; segment = ps_seg_next(segment)) {
        int first = 0, last = 0;
        ps_seg_frames(segment, &first, &last);
        lastFrame = std::max(lastFrame, last);
        QString text = QString::fromUtf8(ps_seg_word(segment));
        if (isFiller(text))
            continue;
        text.remove(alternative);
        int32 acoustic = 0, language = 0, backoff = 0;
        const int32 posterior = ps_seg_prob(segment, &acoustic, &language, &backoff);
        RecognizedWord word;
        word.text = text;
        word.startSeconds = first;
        word.durationSeconds = std::max(last - first + 1, 1) / kFramesPerSecond;
        word.confidence = float(std::clamp(logmath_exp(logmath, posterior), 0.0, 1.0));
        d->words.append(word);
    }
    const int base = std::max(lastFrame + 1 - ps_get_n_frames(d->decoder), 0);
    for (qsizetype i = firstWord; i < d->words.size(); ++i)
        d->words[i].startSeconds = offset + (d->words[i].startSeconds - base) / kFramesPerSecond;
}

QList<RecognizedWord> SpeechRecognizer::finish()
{
    // A last part frame and the quiet after the last sound still belong to the audio.
    if (d->utteranceStart >= 0) {
        decode(d->quiet);
        decode(d->partial);
        endUtterance();
    }
    d->quiet.clear();
    d->partial.clear();
    return std::exchange(d->words, {});
}

} // namespace oryn
