/*
 * Holds a constant set of transition names, built on first use; lookups are case-sensitive, so
 * "Fade to Color" is not a member.
 */
#include "Media/Browser/ORYNUtilityDragItem.h"

namespace oryn {

const QSet<QString>& ORYNUtilityDragItem::transitionNames()
{
    static const QSet<QString> names{QStringLiteral("Cross Dissolve"), QStringLiteral("Fade To Color"),
                                     QStringLiteral("Dip To Black"),   QStringLiteral("Wipe"),
                                     QStringLiteral("Push"),           QStringLiteral("Zoom Blur")};
    return names;
}

} // namespace oryn
