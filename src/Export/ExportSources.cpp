/*
 * Puts the current timeline ahead of the project's timelines and lets ExportTargetGuard extract
 * the files; a timeline present in both lists no path twice.
 */
#include "Export/ExportSources.h"

#include "Core/Store/EditorStore.h"
#include "Export/ExportTargetGuard.h"

namespace oryn {

QList<ExportSourceFile> ExportSources::of(const EditorStore& store)
{
    QList<Timeline> timelines;
    if (const auto current = store.currentTimeline())
        timelines.append(*current);
    if (store.project())
        timelines += store.project()->timelines;
    return ExportTargetGuard::sourcesOf(timelines, store.mediaAssets());
}

} // namespace oryn
