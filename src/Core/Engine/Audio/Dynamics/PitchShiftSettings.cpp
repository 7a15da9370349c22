/*
 * Passes pitch shift records to and from JSON through RecordJson.
 */
#include "Core/Engine/Audio/Dynamics/PitchShiftSettings.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const PitchShiftSettings& settings)
{
    return RecordJson::write(settings);
}

JsonStatus fromJson(const Json& j, PitchShiftSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
