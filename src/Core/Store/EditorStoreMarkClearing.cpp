#include "Core/Store/EditorStore.h"

namespace oryn {

void EditorStore::clearInPoint()
{
    publish(m_inPoint, std::optional<qint64>(), &EditorStore::viewStateChanged);
}

void EditorStore::clearOutPoint()
{
    publish(m_outPoint, std::optional<qint64>(), &EditorStore::viewStateChanged);
}

} // namespace oryn
