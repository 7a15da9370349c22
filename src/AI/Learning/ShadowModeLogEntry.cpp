/*
 * Forwards both JSON directions to RecordJson, so the key names live solely in the entry's
 * fields().
 */
#include "AI/Learning/ShadowModeLogEntry.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const ShadowModeLogEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, ShadowModeLogEntry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
