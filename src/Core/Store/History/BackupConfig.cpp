#include "Core/Store/History/BackupConfig.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const BackupConfig& config)
{
    return recordToJson(config);
}

JsonStatus fromJson(const Json& j, BackupConfig& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
