/*
 * Turns each transform of a drag into a before-and-after timeline snapshot command on the store.
 * The first apply() picks the clip and opens the gesture, later ones reuse that clip, and
 * endGesture() or the destructor closes it.
 */
#include "Media/Viewer/ViewerOSCEditor.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Store/EditorStore.h"

namespace oryn {

ViewerOSCEditor::ViewerOSCEditor(EditorStore& store)
    : m_store(store)
{
}

ViewerOSCEditor::~ViewerOSCEditor()
{
    endGesture();
}

void ViewerOSCEditor::apply(const Transform& transform)
{
    if (!m_open) {
        const auto clip = m_store.selectedClip();
        if (!clip || !m_store.currentTimeline())
            return;
        // Held for the whole gesture, so a selection change mid-drag does not send later moves to
        // another clip.
        m_clipID = clip->id;
        m_store.beginGesture();
        m_open = true;
    }
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    const UpdateClipTransformCommand move(*timeline, m_clipID, transform);
    // A refused move leaves the gesture open, so a later one in the same drag can still go
    // through.
    if (const auto reason = move.refusal()) {
        Q_EMIT m_store.editRefused(move.name(), *reason);
        return;
    }
    Timeline after = *timeline;
    move.execute(after);
    // Every move shows at once; the store folds the gesture's moves into one step.
    m_store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QString::fromLatin1(kUndoName), *timeline, after, false),
        QStringLiteral("osc/") + m_clipID);
}

void ViewerOSCEditor::endGesture()
{
    if (!m_open)
        return;
    m_open = false;
    m_store.endGesture();
}

} // namespace oryn
