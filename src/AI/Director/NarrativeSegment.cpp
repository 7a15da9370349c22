/*
 * Converts a shot's story beat to and from JSON by passing it to RecordJson.
 */
#include "AI/Director/NarrativeSegment.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const NarrativeSegment& segment)
{
    return RecordJson::write(segment);
}

JsonStatus fromJson(const Json& j, NarrativeSegment& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
