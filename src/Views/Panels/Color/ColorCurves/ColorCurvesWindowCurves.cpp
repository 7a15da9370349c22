/*
 * Finds the session's one curves object among its direct children, or creates it there on first
 * use.
 */
#include "Views/Panels/Color/ColorCurves/ColorCurvesWindowCurves.h"

namespace oryn {

ColorCurvesWindowCurves& ColorCurvesWindowCurves::of(QObject* session)
{
    if (auto* found = session->findChild<ColorCurvesWindowCurves*>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    // The session is passed as parent, so Qt deletes the curves along with it.
    return *new ColorCurvesWindowCurves(session);
}

} // namespace oryn
