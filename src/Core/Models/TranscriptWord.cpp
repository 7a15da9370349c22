/*
 * Hashes a transcript word and converts it to and from a JSON object, using the same seven keys in
 * both directions.
 */
#include "Core/Models/TranscriptWord.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const TranscriptWord& w, size_t seed)
{
    return hashFields(seed, w.id, w.word, w.startFrame, w.endFrame, w.confidence, w.suggestedCorrection, w.needsReview);
}

Json toJson(const TranscriptWord& w)
{
    return JsonObjectWriter()
        .put("id", w.id)
        .put("word", w.word)
        .put("startFrame", w.startFrame)
        .put("endFrame", w.endFrame)
        .put("confidence", w.confidence)
        .put("suggestedCorrection", w.suggestedCorrection)
        .put("needsReview", w.needsReview)
        .take();
}

JsonStatus fromJson(const Json& j, TranscriptWord& out)
{
    // Fields are read into a local first, so a failed read leaves the caller's word unchanged.
    TranscriptWord w;
    JsonObjectReader r(j);
    r.required("id", w.id)
        .required("word", w.word)
        .required("startFrame", w.startFrame)
        .required("endFrame", w.endFrame)
        .required("confidence", w.confidence)
        .optional("suggestedCorrection", w.suggestedCorrection)
        .required("needsReview", w.needsReview);
    // The status is checked once for the whole chain.
    if (!r.ok())
        return r.status();
    out = std::move(w);
    return {};
}

} // namespace oryn
