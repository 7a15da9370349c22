#include "App/Editor/UI/FloatingPanels/FloatingPanelPlacement.h"

#include <algorithm>

namespace oryn::FloatingPanelPlacement {
namespace {

int clampAxis(int start, int length, int areaStart, int areaLength)
{
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

bool fits(const QRect& box, const QRect& area)
{
    return area.contains(box);
}

} // namespace

QRect usableArea(const QRect& area, QSize size)
{
    const QRect inset = area.adjusted(kEdgeMargin, kEdgeMargin, -kEdgeMargin, -kEdgeMargin);
    if (inset.width() >= size.width() && inset.height() >= size.height())
        return inset;
    // Too tight for the margin: the panel may go up to the edges.
    return area;
}

QRect clampInto(const QRect& box, const QRect& area)
{
    return QRect(clampAxis(box.x(), box.width(), area.x(), area.width()),
                 clampAxis(box.y(), box.height(), area.y(), area.height()), box.width(), box.height());
}

QRect openAt(QSize size, const QRect& area, const std::optional<QRect>& last)
{
    const QRect room = usableArea(area, size);
    if (!last) {
        const QRect centred(room.x() + (room.width() - size.width()) / 2,
                            room.y() + (room.height() - size.height()) / 2, size.width(), size.height());
        return clampInto(centred, room);
    }
    const QRect next(last->topLeft() + QPoint(kCascadeStep, kCascadeStep), size);
    if (fits(next, room))
        return next;
    // Off the bottom: a new run from the top, one step right of the last one, so
    // tall panels on a short screen still step aside.
    const QRect nextRun(QPoint(last->x() + kCascadeStep, room.y()), size);
    if (fits(nextRun, room))
        return nextRun;
    // Off the right too: start again from the top-left corner, or, where the last
    // one already sits there, from one step along it.
    QRect restart(room.topLeft(), size);
    if (restart.topLeft() == last->topLeft())
        restart.translate(kCascadeStep, kCascadeStep);
    return clampInto(restart, room);
}

} // namespace oryn::FloatingPanelPlacement
