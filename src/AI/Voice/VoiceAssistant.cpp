/*
 * Turns microphone sound or typed text into one of a fixed table of AI commands. startListening
 * opens an input whose sink feeds take(), which gathers 16-bit samples; stopListening moves them
 * into a recognition job, and the words that come back go through submitTranscript to resolve(),
 * as typed text does. The listening and recognising flags gate these steps, so a new take cannot
 * begin until the last one has been recognised. State changes are announced through changed().
 */
#include "AI/Voice/VoiceAssistant.h"

#include "Core/Store/Audio/VoiceoverInputSource.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Speech/SpeechRecognizer.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn {

size_t qHash(const VoiceCommandResult& result, size_t seed)
{
    // Negative zero equals zero under operator==, so both are folded into one value: equal results
    // must hash alike.
    const double confidence = result.confidence == 0 ? 0.0 : result.confidence;
    return qHashMulti(seed, result.recognizedText, result.resolvedAICommand.value_or(QString()),
                      result.resolvedAICommand.has_value(), confidence, result.disambiguationOptions);
}

constexpr auto recordFields(std::type_identity<VoiceCommandResult>)
{
    using R = VoiceCommandResult;
    return std::tuple{field("recognizedText", &R::recognizedText), field("resolvedAICommand", &R::resolvedAICommand),
                      field("confidence", &R::confidence), field("disambiguationOptions", &R::disambiguationOptions)};
}

Json toJson(const VoiceCommandResult& result)
{
    return RecordJson::write(result);
}

JsonStatus fromJson(const Json& j, VoiceCommandResult& out)
{
    return RecordJson::read(j, out);
}

namespace {

// A row holds up to six keywords; spare slots are null and resolve() skips them. Keywords must be
// lower case, because they are searched for in lower-cased text.
struct Intent {
    const char* command;
    std::array<const char*, 6> keywords;
};

// The commands the AI bar and the quick actions send, with the words the local
// planner and the habit buckets key on. A longer phrase is listed beside its words,
// so "color match" outweighs "color".
constexpr std::array<Intent, 13> kIntents{{
    {"fix audio", {"fix audio", "clean", "denoise", "noise", "audio", "hum"}},
    {"phase4 cross_shot_color_match_suggestions", {"color match", "colour match", "match", nullptr, nullptr, nullptr}},
    {"fix color", {"fix color", "color", "colour", "grade", "look", "exposure"}},
    {"phase4 loudness_normalization_recommendations", {"loudness", "lufs", "normaliz", "volume", nullptr, nullptr}},
    {"check timeline readiness", {"check", "readiness", "ready", nullptr, nullptr, nullptr}},
    {"__export__", {"export", "render", "deliver", nullptr, nullptr, nullptr}},
    {"add captions", {"caption", "subtitle", nullptr, nullptr, nullptr, nullptr}},
    {"remove silent pauses", {"silenc", "silent", "pause", "dead air", nullptr, nullptr}},
    {"relayer", {"relayer", "re-layer", "lane", "layer", nullptr, nullptr}},
    {"generate variants", {"variant", "rough cut", "version", nullptr, nullptr, nullptr}},
    {"apply style cinematic", {"apply style", "style", "cinematic", nullptr, nullptr, nullptr}},
    {"suggest next step", {"next", "suggest", nullptr, nullptr, nullptr, nullptr}},
    {"restore tape", {"restore", "tape", "tracking", "stabiliz", nullptr, nullptr}},
}};

} // namespace

VoiceAssistant::VoiceAssistant(QObject* parent)
    : VoiceAssistant(Listening{}, parent)
{
}

QList<QString> VoiceAssistant::commands()
{
    QList<QString> all;
    for (const Intent& intent : kIntents)
        all.append(QString::fromLatin1(intent.command));
    return all;
}

// Scores each intent by how many of its keywords occur in the text. For "Color match this shot",
// the color match intent hits "color match" and "match", and "fix color" hits "color": the first
// wins with confidence 2/3, and "fix color" becomes the only alternative.
VoiceCommandResult VoiceAssistant::resolve(const QString& text)
{
    VoiceCommandResult result;
    result.recognizedText = text;
    const QString lower = text.toLower();
    struct Score {
        int intent;
        int hits;
    };
    QList<Score> scores;
    int total = 0;
    for (int i = 0; i < int(kIntents.size()); ++i) {
        int hits = 0;
        // Keywords are matched anywhere, even inside one another: "denoise" also contains "noise",
        // so that single word scores two hits.
        for (const char* word : kIntents[size_t(i)].keywords)
            if (word && lower.contains(QLatin1String(word)))
                ++hits;
        if (hits > 0) {
            scores.append({i, hits});
            total += hits;
        }
    }
    // Leaves before front() and the division below, which need at least one score; the text is
    // still returned in the result.
    if (scores.isEmpty())
        return result;
    // Scores were appended in table order, and the stable sort keeps that order among equal hits,
    // which is what settles ties.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.hits > b.hits; });
    result.resolvedAICommand = QString::fromLatin1(kIntents[size_t(scores.front().intent)].command);
    result.confidence = double(scores.front().hits) / double(total);
    // Starts at 1 because entry 0 is the command already chosen.
    for (qsizetype i = 1; i < scores.size() && result.disambiguationOptions.size() < 3; ++i)
        result.disambiguationOptions.append(QString::fromLatin1(kIntents[size_t(scores[i].intent)].command));
    return result;
}

// Returns the local copy rather than m_lastResult, so a slot that submits another transcript
// during changed() cannot alter what this caller receives.
VoiceCommandResult VoiceAssistant::submitTranscript(const QString& text)
{
    m_transcriptDraft = text;
    VoiceCommandResult result = resolve(text);
    m_lastResult = result;
    Q_EMIT changed();
    return result;
}

namespace {

// Adapts AudioInput to the VoiceoverInputSource interface, so that the default opener and a
// supplied one yield the same type. It owns the device.
class MicrophoneInput final : public VoiceoverInputSource {
public:
    explicit MicrophoneInput(std::unique_ptr<AudioInput> input)
        : m_input(std::move(input))
    {
    }
    bool start() override { return m_input->start(); }
    void stop() override { m_input->stop(); }

private:
    std::unique_ptr<AudioInput> m_input;
};

QString recognizeWithSphinx(std::vector<qint16> samples)
{
    // Each take makes its own recogniser: it is not thread-safe and the worker may differ.
    std::unique_ptr<SpeechRecognizer> recognizer = SpeechRecognizer::create();
    // A missing recogniser gives the same empty text as a take without words; resolve() then
    // matches nothing.
    if (!recognizer)
        return {};
    QStringList words;
    for (const RecognizedWord& word : recognizer->recognize(samples))
        words.append(word.text);
    return words.join(u' ');
}

} // namespace

VoiceAssistant::VoiceAssistant(Listening listening, QObject* parent)
    : QObject(parent)
    , m_listening(std::move(listening))
{
    // Only an absent list is filled in. A caller's empty list is kept and means that there is no
    // microphone.
    if (!m_listening.inputs)
        m_listening.inputs = AudioInput::devices();
    if (!m_listening.opener)
        m_listening.opener = [](Sink sink) -> std::unique_ptr<VoiceoverInputSource> {
            auto input = AudioInput::openDefault(kSampleRate, 1, std::move(sink));
            return input ? std::make_unique<MicrophoneInput>(std::move(input)) : nullptr;
        };
    // Stays empty when no recogniser is available; unavailableReason() and stopListening() both
    // test for that.
    if (!m_listening.recognize && SpeechRecognizer::isAvailable())
        m_listening.recognize = recognizeWithSphinx;
}

VoiceAssistant::~VoiceAssistant()
{
    // The sink holds a plain pointer to this object, and m_samples, declared after m_input, is
    // destroyed before it. Stopping here ends delivery while the buffer still exists.
    if (m_input)
        m_input->stop();
}

QString VoiceAssistant::unavailableReason() const
{
    if (!m_listening.inputs || m_listening.inputs->isEmpty())
        return QStringLiteral("No microphone is connected. Connect one to give spoken commands.");
    if (!m_listening.recognize)
        return QStringLiteral("Speech recognition is not installed on this computer.");
    return {};
}

std::expected<void, QString> VoiceAssistant::startListening()
{
    // A second start during a take counts as success and leaves the samples gathered so far alone.
    if (m_isListening)
        return {};
    if (const QString reason = unavailableReason(); !reason.isEmpty())
        return std::unexpected(reason);
    if (m_recognizing)
        return std::unexpected(QStringLiteral("The last command is still being recognised."));
    m_samples.clear();
    std::unique_ptr<VoiceoverInputSource> input =
        m_listening.opener([this](const float* mono, qint64 frames) { take(mono, frames); });
    if (!input || !input->start())
        return std::unexpected(QStringLiteral("The microphone could not be opened."));
    // Kept only once start() has succeeded; on failure the local input is destroyed and the state
    // stays not listening.
    m_input = std::move(input);
    m_isListening = true;
    Q_EMIT changed();
    return {};
}

// Appends one delivery up to the limit of 30 × 16000 = 480000 samples. With 479000 held and 1600
// delivered, 1000 are kept and a stop is queued.
void VoiceAssistant::take(const float* mono, qint64 frames)
{
    if (!m_isListening || frames <= 0 || m_samples.size() >= size_t(kMaxListenSeconds) * kSampleRate)
        return;
    const qint64 room = qint64(kMaxListenSeconds) * kSampleRate - qint64(m_samples.size());
    const qint64 n = std::min(frames, room);
    // Clamping first keeps the scaled value within qint16: 1.0 gives 32767, -1.0 gives -32767 and
    // 2.0 also gives 32767.
    for (qint64 i = 0; i < n; ++i)
        m_samples.push_back(qint16(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f)));
    // Full: the take ends after this delivery, not inside the input's own callback.
    if (n < frames || room <= n)
        QMetaObject::invokeMethod(this, &VoiceAssistant::stopListening, Qt::QueuedConnection);
}

void VoiceAssistant::stopListening()
{
    if (!m_isListening)
        return;
    // Cleared before the input is stopped, so late deliveries are dropped by take() and a stop
    // still in the queue returns at once.
    m_isListening = false;
    if (m_input) {
        m_input->stop();
        m_input.reset();
    }
    std::vector<qint16> heard = std::move(m_samples);
    // A moved-from vector has no promised content; clearing it makes listenedSeconds() return 0.
    m_samples.clear();
    // With nothing to recognise no job starts, and the previous result and draft stay as they
    // were.
    if (heard.empty() || !m_listening.recognize) {
        Q_EMIT changed();
        return;
    }
    // Set before the signal, so listeners see listening pass straight into recognising with no
    // idle state between.
    m_recognizing = true;
    const quint64 take = ++m_take;
    Q_EMIT changed();
    // The job gets its own copy of the function and owns the samples, so the worker reads no
    // member of this object. The lambda is mutable because it moves the samples out.
    m_recognition.start([recognize = m_listening.recognize,
                         heard = std::move(heard)](JobContext&) mutable { return recognize(std::move(heard)); },
                        [this, take](const QString& text) {
                            // Words from a take that is no longer the newest are dropped.
                            if (take != m_take)
                                return;
                            // Cleared first, so the changed() sent by submitTranscript announces
                            // the end of recognition together with the result.
                            m_recognizing = false;
                            submitTranscript(text.trimmed());
                        });
}

} // namespace oryn
