#include "Core/Store/EditGestures.h"

namespace oryn {

EditGestures& EditGestures::shared()
{
    static EditGestures instance;
    return instance;
}

void EditGestures::begin()
{
    if (m_depth++ == 0)
        Q_EMIT began();
}

void EditGestures::end()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0)
        Q_EMIT ended();
}

} // namespace oryn
