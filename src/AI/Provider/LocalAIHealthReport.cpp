/*
 * Hands both health records to RecordJson for writing and reading, so the JSON keys are set by
 * their fields() lists and not here.
 */
#include "AI/Provider/LocalAIHealthReport.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const AIHealthCheckItem& item)
{
    return RecordJson::write(item);
}

JsonStatus fromJson(const Json& j, AIHealthCheckItem& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const LocalAIHealthReport& report)
{
    return RecordJson::write(report);
}

JsonStatus fromJson(const Json& j, LocalAIHealthReport& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
