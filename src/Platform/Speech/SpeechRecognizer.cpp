#include "Platform/Speech/SpeechRecognizer.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <mutex>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcSpeech, "oryn.speech")

/// Frames of the decoder per second.
constexpr double kFramesPerSecond = 100.0;
/// Samples handed to the decoder at a time: a tenth of a second, so a cancel is seen soon.
constexpr size_t kBlock = 1600;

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
    return ps_start_utt(d->decoder) >= 0;
}

void SpeechRecognizer::feed(std::span<const qint16> samples)
{
    if (!samples.empty())
        ps_process_raw(d->decoder, samples.data(), samples.size(), FALSE, FALSE);
}

QList<RecognizedWord> SpeechRecognizer::finish()
{
    QList<RecognizedWord> words;
    if (ps_end_utt(d->decoder) < 0)
        return words;
    logmath_t* logmath = ps_get_logmath(d->decoder);
    static const QRegularExpression alternative(QStringLiteral("\\(\\d+\\)$"));
    // Segment frames keep counting from the decoder's first utterance; the last
    // segment (silence or the sentence end) closes this utterance's last frame.
    int lastFrame = -1;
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
        words.append(word);
    }
    const int base = std::max(lastFrame + 1 - ps_get_n_frames(d->decoder), 0);
    for (RecognizedWord& word : words)
        word.startSeconds = (word.startSeconds - base) / kFramesPerSecond;
    return words;
}

} // namespace oryn
