#include "Media/Viewer/ViewerOSCEditor.h"

#include "Core/Engine/ClipAttributeCommands.h"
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
        m_clipID = clip->id;
        m_store.beginTransaction();
        m_open = true;
    }
    const auto timeline = m_store.currentTimeline();
    if (!timeline)
        return;
    m_store.execute(std::make_shared<const UpdateClipTransformCommand>(*timeline, m_clipID, transform));
}

void ViewerOSCEditor::endGesture()
{
    if (!m_open)
        return;
    m_open = false;
    m_store.commitTransaction(QString::fromLatin1(kUndoName), false);
}

} // namespace oryn
