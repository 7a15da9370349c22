/*
 * Converts sound library entries to and from JSON through RecordJson; the keys are listed in
 * AudioLibraryEntry::fields().
 */
#include "Core/Models/Audio/AudioLibraryEntry.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const AudioLibraryEntry& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& j, AudioLibraryEntry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
