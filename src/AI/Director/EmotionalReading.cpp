/*
 * Leaves the JSON layout to EmotionalReading::fields(), so a new field must be listed there.
 */
#include "AI/Director/EmotionalReading.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const EmotionalReading& reading)
{
    return RecordJson::write(reading);
}

JsonStatus fromJson(const Json& j, EmotionalReading& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
