/*
 * Converts backup entries to and from JSON through the field list that BackupEntry itself
 * declares.
 */
#include "Core/Store/History/BackupEntry.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const BackupEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, BackupEntry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
