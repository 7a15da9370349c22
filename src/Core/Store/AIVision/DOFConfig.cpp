/*
 * Converts the settings to and from JSON, leaving the work to `RecordJson` in both directions.
 */
#include "Core/Store/AIVision/DOFConfig.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const DOFConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, DOFConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
