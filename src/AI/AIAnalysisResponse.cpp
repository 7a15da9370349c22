#include "AI/AIAnalysisResponse.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The element records are only ever read inside a reply: they have no codec of
// their own and are written from their descriptions.

Json toJson(const AICapabilityResult& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AICapabilityResult& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const AICoverage& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AICoverage& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const AIAnalysisResponse& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AIAnalysisResponse& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
