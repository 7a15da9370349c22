/*
 * Holds one search text per owner, found again as a direct child of that owner, and signals only
 * when the text really changes.
 */
#include "Core/Store/FindReplaceSearchText.h"

namespace oryn {

FindReplaceSearchText& FindReplaceSearchText::of(QObject& owner)
{
    if (auto* found = owner.findChild<FindReplaceSearchText*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new FindReplaceSearchText(&owner);
}

void FindReplaceSearchText::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

} // namespace oryn
