/*
 * Keeps a single clipboard per editor store by making it a direct child object of that store,
 * where later calls find it again.
 */
#include "Core/Store/AttributeClipboard.h"

#include "Core/Store/EditorStore.h"

namespace oryn {

AttributeClipboard::AttributeClipboard(QObject* parent)
    : QObject(parent)
{
}

AttributeClipboard& AttributeClipboard::of(EditorStore& store)
{
    if (auto* existing = store.findChild<AttributeClipboard*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new AttributeClipboard(&store);
}

void AttributeClipboard::set(ClipAttributesCopy copy)
{
    m_copy = std::move(copy);
    Q_EMIT changed();
}

void AttributeClipboard::setSelection(const PasteAttributeSelection& selection)
{
    // An unchanged selection emits nothing, whereas `set` announces every copy.
    if (selection == m_selection)
        return;
    m_selection = selection;
    Q_EMIT changed();
}

} // namespace oryn
