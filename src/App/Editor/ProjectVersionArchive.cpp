#include "App/Editor/ProjectVersionArchive.h"

#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/History/ProjectVersionStore.h"

namespace oryn {

void installProjectVersionArchive()
{
    ProjectVersionStore::setArchive(
        {.write = &AutoSaveStore::saveNamedVersionFile, .read = &AutoSaveStore::readNamedVersion});
}

} // namespace oryn
