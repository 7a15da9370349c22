/*
 * Works out the window's opening frame from the stored frame and the screens' free areas, and
 * converts frames to and from text. Both paths through `initialGeometry`, stored or first opening,
 * end in `fitted`, which settles the size first and then the position. Only the case without
 * screens skips it.
 */
#include "App/UI/WindowPlacement.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace oryn::app::WindowPlacement {

namespace {

// No larger than the area, no smaller than the minimum there.
QSize sizeFor(const QSize& size, const QRect& area)
{
    // The minimum wins over a small frame: 3000 × 500 on a 1920 × 1040 area becomes 1920 × 640.
    return size.boundedTo(area.size()).expandedTo(minimumFor(area.size()));
}

// The size made to fit and the frame moved wholly inside the area.
QRect fitted(QRect frame, const QRect& area)
{
    frame.setSize(sizeFor(frame.size(), area));
    // `right()` is the last pixel inside, hence the + 1: on an area 1920 wide starting at 0, a
    // frame 1024 wide may start at 896 at most. The size must be fitted first, or the upper bound
    // could fall below the lower one, which `std::clamp` does not allow.
    frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
    frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
    return frame;
}

QRect centred(const QSize& size, const QRect& area)
{
    QRect frame(QPoint(0, 0), sizeFor(size, area));
    frame.moveCenter(area.center());
    return fitted(frame, area);
}

} // namespace

QSize minimumFor(const QSize& available)
{
    // An empty area still yields at least 1 × 1.
    return kMinimum.boundedTo(available.expandedTo(QSize(1, 1)));
}

QRect initialGeometry(const std::optional<QRect>& stored, const QList<QRect>& screens, qsizetype current)
{
    if (screens.isEmpty())
        return stored.value_or(QRect(QPoint(0, 0), kMinimum));
    // An index out of range falls to the nearest screen, so -1 means the first.
    const QRect& here = screens[std::clamp<qsizetype>(current, 0, screens.size() - 1)];
    if (stored && stored->isValid()) {
        // The screen the frame was on is the one that holds its centre.
        for (const QRect& area : screens) {
            if (area.contains(stored->center()))
                return fitted(*stored, area);
        }
        // The old position means nothing now, but the size is kept as far as it fits.
        return centred(stored->size(), here);
    }
    // A free area of 1920 × 1040 gives 1766 × 956, rounded down.
    const QSize most(int(std::floor(here.width() * kFirstOpenShare)), int(std::floor(here.height() * kFirstOpenShare)));
    return centred(most, here);
}

QString toText(const QRect& frame)
{
    return QStringLiteral("%1,%2,%3,%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

std::optional<QRect> fromText(const QString& text)
{
    const QStringList parts = text.split(u',');
    // Empty parts count, so "1,2,3," has four and fails at the number check below.
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Only the size must be positive; x and y may be negative, as on a screen left of the primary
    // one.
    if (values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

} // namespace oryn::app::WindowPlacement
