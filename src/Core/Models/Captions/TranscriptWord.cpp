/*
 * Hashes one recognised word and carries it to and from JSON, with both JSON directions driven by
 * the single recordFields table so that keys cannot drift apart.
 */
#include "Core/Models/Captions/TranscriptWord.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const TranscriptWord& w, size_t seed)
{
    // Lists the members by hand, separately from recordFields, so a new member has to be added in
    // both places.
    return hashFields(seed, w.id, w.word, w.startFrame, w.endFrame, w.confidence, w.suggestedCorrection, w.needsReview);
}

// Each entry ties a JSON key to its member; renaming a key here changes reading and writing
// together.
constexpr auto recordFields(std::type_identity<TranscriptWord>)
{
    return std::tuple{field("id", &TranscriptWord::id),
                      field("word", &TranscriptWord::word),
                      field("startFrame", &TranscriptWord::startFrame),
                      field("endFrame", &TranscriptWord::endFrame),
                      field("confidence", &TranscriptWord::confidence),
                      field("suggestedCorrection", &TranscriptWord::suggestedCorrection),
                      field("needsReview", &TranscriptWord::needsReview)};
}

Json toJson(const TranscriptWord& w)
{
    return RecordJson::write(w);
}

JsonStatus fromJson(const Json& j, TranscriptWord& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
