/*
 * Clears either mark while keeping the other, both through publishMarks, which stores the pair and
 * signals only when one of them differs.
 */
#include "Core/Store/EditorStore.h"

namespace oryn {

void EditorStore::clearInPoint()
{
    publishMarks(std::nullopt, m_outPoint);
}

void EditorStore::clearOutPoint()
{
    publishMarks(m_inPoint, std::nullopt);
}

void EditorStore::publishMarks(std::optional<qint64> in, std::optional<qint64> out)
{
    if (in == m_inPoint && out == m_outPoint)
        return;
    // Both marks are stored before the signal, so a directly connected slot reads the new pair.
    m_inPoint = in;
    m_outPoint = out;
    Q_EMIT marksChanged();
}

} // namespace oryn
