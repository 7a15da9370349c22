/*
 * Converts the backup settings to and from JSON through the shared record codec.
 */
#include "Core/Store/History/BackupConfig.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const BackupConfig& config)
{
    return RecordJson::write(config);
}

JsonStatus fromJson(const Json& j, BackupConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
