/*
 * Turns the three backup types into JSON and back by handing each one whole to RecordJson, which
 * works from the type's fields() list; a new member is therefore stored only once it is listed
 * there.
 */
#include "App/BackupRestoreAssistant/BackupArchiveRecord.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const BackupManifest& manifest)
{
    return RecordJson::write(manifest);
}

JsonStatus fromJson(const Json& j, BackupManifest& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const BackupArchiveEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, BackupArchiveEntry& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const BackupArchiveRecord& record)
{
    return RecordJson::write(record);
}

JsonStatus fromJson(const Json& j, BackupArchiveRecord& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
