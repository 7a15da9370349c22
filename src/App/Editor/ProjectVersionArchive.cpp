/*
 * Gives the version store its write and read functions from AutoSaveStore, so that store needs no
 * knowledge of the class.
 */
#include "App/Editor/ProjectVersionArchive.h"

#include "App/HubFeatures/AutoSaveStore.h"
#include "Core/Store/History/ProjectVersionStore.h"

namespace oryn {

void ProjectVersionArchive::install()
{
    ProjectVersionStore::setArchive(
        {.write = &AutoSaveStore::saveNamedVersionFile, .read = &AutoSaveStore::readNamedVersion});
}

} // namespace oryn
