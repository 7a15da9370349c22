#include "Core/Store/History/BackupEntry.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const BackupEntry& entry)
{
    return recordToJson(entry);
}

JsonStatus fromJson(const Json& j, BackupEntry& out)
{
    return recordFromJson(j, out);
}

} // namespace oryn
