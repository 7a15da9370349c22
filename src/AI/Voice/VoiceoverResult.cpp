/*
 * Hashes a voice-over outcome in step with its equality, and turns it into JSON and back through
 * one list of fields, so writing and reading share the same key names.
 */
#include "AI/Voice/VoiceoverResult.h"

#include "Platform/Foundation/AbsoluteUrlText.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const VoiceoverResult& result, size_t seed)
{
    // Negative and positive zero compare equal, so both must feed the hash as 0.0.
    const double duration = result.durationSeconds == 0 ? 0.0 : result.durationSeconds;
    // Hashing `has_value()` too tells an absent error from an empty one.
    return qHashMulti(seed, result.id, result.voiceID, duration, result.audioURL.value_or(QUrl()),
                      result.audioURL.has_value(), result.status, result.error.value_or(QString()),
                      result.error.has_value());
}

constexpr auto recordFields(std::type_identity<VoiceoverResult>)
{
    using V = VoiceoverResult;
    return std::tuple{field("id", &V::id),
                      field("voiceID", &V::voiceID),
                      field("durationSeconds", &V::durationSeconds),
                      fieldAs<AbsoluteUrlText>("audioURL", &V::audioURL),
                      field("status", &V::status),
                      field("error", &V::error)};
}

Json toJson(const VoiceoverResult& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, VoiceoverResult& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
