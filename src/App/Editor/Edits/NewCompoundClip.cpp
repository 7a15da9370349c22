#include "App/Editor/Edits/NewCompoundClip.h"

#include "Core/Store/EditorStore.h"

namespace oryn::NewCompoundClip {

Outcome run(EditorStore& store)
{
    if (store.selectedClipIDs().isEmpty())
        return {false, QStringLiteral("Select at least one clip to wrap into a compound.")};
    const auto& project = store.project();
    const qsizetype existing = project && project->compoundTimelines ? project->compoundTimelines->size() : 0;
    const QString name = QStringLiteral("Compound Clip %1").arg(existing + 1);
    if (!store.makeCompoundClip(name))
        return {false, QStringLiteral("Could not create compound clip.")};
    return {true, QStringLiteral("New compound clip %1.").arg(name)};
}

} // namespace oryn::NewCompoundClip
