#include "App/Editor/Edits/NewCompoundClip.h"

#include "Core/Store/EditorStore.h"

namespace oryn::NewCompoundClip {

namespace {

/// Why wrapping the selection would change what the programme plays: the compound
/// clip takes the place of the selected storyline clips with the length of
/// everything wrapped, so a selected connected clip running past them, a gap of
/// unselected storyline clips between them, or no storyline clip at all would
/// move the rest of the storyline. Empty when the programme stays as it was.
QString whyNotInPlace(const Timeline& timeline, const QSet<QString>& selected)
{
    qsizetype firstIndex = -1, lastIndex = -1;
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        if (!selected.contains(timeline.primaryStoryline[i].id))
            continue;
        if (firstIndex < 0)
            firstIndex = i;
        lastIndex = i;
    }
    if (firstIndex < 0)
        return QStringLiteral("Select a clip of the primary storyline too: a compound clip takes its place there.");
    for (qsizetype i = firstIndex; i <= lastIndex; ++i)
        if (!selected.contains(timeline.primaryStoryline[i].id))
            return QStringLiteral("Select storyline clips next to each other: \"%1\" lies between them.")
                .arg(timeline.primaryStoryline[i].name);
    const Clip& first = timeline.primaryStoryline[firstIndex];
    const Clip& last = timeline.primaryStoryline[lastIndex];
    const qint64 start = first.timelineStartFrame, end = last.timelineStartFrame + last.durationFrames;
    for (const Clip& clip : timeline.connectedClips)
        if (selected.contains(clip.id)
            && (clip.timelineStartFrame < start || clip.timelineStartFrame + clip.durationFrames > end))
            return QStringLiteral("\"%1\" runs past the selected storyline clips: select the storyline clips under "
                                  "it too, or trim it.")
                .arg(clip.name);
    return {};
}

} // namespace

CompoundMade run(EditorStore& store)
{
    if (store.selectedClipIDs().isEmpty())
        return {false, QStringLiteral("Select at least one clip to wrap into a compound.")};
    if (const auto timeline = store.currentTimeline()) {
        if (const QString why = whyNotInPlace(*timeline, store.selectedClipIDs()); !why.isEmpty())
            return {false, why};
    }
    const auto& project = store.project();
    const qsizetype existing = project && project->compoundTimelines ? project->compoundTimelines->size() : 0;
    const QString name = QStringLiteral("Compound Clip %1").arg(existing + 1);
    if (!store.makeCompoundClip(name))
        return {false, QStringLiteral("Could not create compound clip.")};
    return {true, QStringLiteral("New compound clip %1.").arg(name)};
}

} // namespace oryn::NewCompoundClip
