/*
 * Carries the title and notes of saved metadata into the open project in a single store commit.
 */
#include "Core/Store/Notes/ProjectMetadataApply.h"

#include "Core/Store/EditorStore.h"
#include "Core/Store/Notes/ProjectMetadata.h"

namespace oryn {

bool ProjectMetadataApply::apply(EditorStore& store, const ProjectMetadata& metadata)
{
    if (!store.project())
        return false;
    // The commit is made, and true returned, even when both texts are empty.
    store.commitProjectChange([&](Project& project) {
        if (!metadata.title.isEmpty())
            project.name = metadata.title;
        if (!metadata.notes.isEmpty())
            project.notes = metadata.notes;
    });
    return true;
}

} // namespace oryn
