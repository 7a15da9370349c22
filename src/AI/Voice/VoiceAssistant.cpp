#include "AI/Voice/VoiceAssistant.h"

#include "Platform/Foundation/JsonCodec.h"

#include <algorithm>
#include <array>

namespace oryn {

size_t qHash(const VoiceCommandResult& result, size_t seed)
{
    const double confidence = result.confidence == 0 ? 0.0 : result.confidence;
    return qHashMulti(seed, result.recognizedText, result.resolvedAICommand.value_or(QString()),
                      result.resolvedAICommand.has_value(), confidence, result.disambiguationOptions);
}

Json toJson(const VoiceCommandResult& result)
{
    return JsonObjectWriter()
        .put("recognizedText", result.recognizedText)
        .put("resolvedAICommand", result.resolvedAICommand)
        .put("confidence", result.confidence)
        .put("disambiguationOptions", result.disambiguationOptions)
        .take();
}

JsonStatus fromJson(const Json& j, VoiceCommandResult& out)
{
    VoiceCommandResult result;
    JsonObjectReader reader(j);
    reader.required("recognizedText", result.recognizedText)
        .optional("resolvedAICommand", result.resolvedAICommand)
        .required("confidence", result.confidence)
        .required("disambiguationOptions", result.disambiguationOptions);
    if (!reader.ok())
        return reader.status();
    out = std::move(result);
    return {};
}

namespace {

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
    : QObject(parent)
{
}

QList<QString> VoiceAssistant::commands()
{
    QList<QString> all;
    for (const Intent& intent : kIntents)
        all.append(QString::fromLatin1(intent.command));
    return all;
}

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
        for (const char* word : kIntents[size_t(i)].keywords)
            if (word && lower.contains(QLatin1String(word)))
                ++hits;
        if (hits > 0) {
            scores.append({i, hits});
            total += hits;
        }
    }
    if (scores.isEmpty())
        return result;
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.hits > b.hits; });
    result.resolvedAICommand = QString::fromLatin1(kIntents[size_t(scores.front().intent)].command);
    result.confidence = double(scores.front().hits) / double(total);
    for (qsizetype i = 1; i < scores.size() && result.disambiguationOptions.size() < 3; ++i)
        result.disambiguationOptions.append(QString::fromLatin1(kIntents[size_t(scores[i].intent)].command));
    return result;
}

VoiceCommandResult VoiceAssistant::submitTranscript(const QString& text)
{
    m_transcriptDraft = text;
    VoiceCommandResult result = resolve(text);
    m_lastResult = result;
    Q_EMIT changed();
    return result;
}

} // namespace oryn
