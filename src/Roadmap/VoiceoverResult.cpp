/*
 * Hashes a voiceover result and carries it to and from JSON. Writing and reading use the same
 * keys, so what one puts out the other takes in. Reading gathers failures in the reader and hands
 * over a result only when there are none.
 */
#include "Roadmap/VoiceoverResult.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const VoiceoverResult& result, size_t seed)
{
    // -0.0 and 0.0 compare equal, so both are hashed as 0.0.
    const double duration = result.durationSeconds == 0 ? 0.0 : result.durationSeconds;
    // The `has_value` flags tell an absent URL or error from an empty one.
    return qHashMulti(seed, result.id, result.voiceID, duration, result.audioURL.value_or(QUrl()),
                      result.audioURL.has_value(), result.status, result.error.value_or(QString()),
                      result.error.has_value());
}

Json toJson(const VoiceoverResult& result)
{
    const std::optional<QString> url =
        result.audioURL ? std::optional<QString>(result.audioURL->toString(QUrl::FullyEncoded)) : std::nullopt;
    return JsonObjectWriter()
        .put("id", result.id)
        .put("voiceID", result.voiceID)
        .put("durationSeconds", result.durationSeconds)
        .put("audioURL", url)
        .put("status", result.status)
        .put("error", result.error)
        .take();
}

JsonStatus fromJson(const Json& j, VoiceoverResult& out)
{
    // Filled aside, so `out` keeps its old value when reading fails.
    VoiceoverResult result;
    std::optional<QString> url;
    JsonObjectReader reader(j);
    reader.required("id", result.id)
        .required("voiceID", result.voiceID)
        .required("durationSeconds", result.durationSeconds)
        .optional("audioURL", url)
        .required("status", result.status)
        .optional("error", result.error);
    if (url) {
        const QUrl parsed(*url, QUrl::StrictMode);
        // "take.mp3" parses but has no scheme, so it is refused as relative.
        if (!parsed.isValid() || parsed.isRelative())
            reader.fail("audioURL", jsonError(QStringLiteral("not an absolute URL")));
        result.audioURL = parsed;
    }
    if (!reader.ok())
        return reader.status();
    out = std::move(result);
    return {};
}

} // namespace oryn
