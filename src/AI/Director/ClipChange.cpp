#include "AI/Director/ClipChange.h"

#include "AI/Director/DirectorShots.h"

#include <limits>

namespace oryn {

namespace {

qint64 difference(qint64 a, qint64 b)
{
    qint64 d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return d;
}

QString magnitude(qint64 d)
{
    return QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d));
}

} // namespace

QString ClipChange::details() const
{
    const auto n = [](qint64 value) { return QString::number(value); };
    switch (changeType) {
    case ClipChangeType::added:
        if (!toState)
            return {};
        return QStringLiteral("New clip on layer %1 at frame %2").arg(n(toState->layer), n(toState->startFrame));
    case ClipChangeType::removed:
        if (!fromState)
            return {};
        return QStringLiteral("Removed from layer %1 (was at frame %2)")
            .arg(n(fromState->layer), n(fromState->startFrame));
    default: break;
    }
    if (!fromState || !toState)
        return {};
    const ClipSnapshot& a = *fromState;
    const ClipSnapshot& b = *toState;
    switch (changeType) {
    case ClipChangeType::moved: {
        const qint64 d = difference(b.startFrame, a.startFrame);
        return QStringLiteral("Moved %1 by %2 frames")
            .arg(d > 0 ? QStringLiteral("forward") : QStringLiteral("backward"), magnitude(d));
    }
    case ClipChangeType::trimmed: {
        const qint64 d = difference(difference(b.endFrame, b.startFrame), difference(a.endFrame, a.startFrame));
        return QStringLiteral("Duration %1 by %2 frames")
            .arg(d > 0 ? QStringLiteral("extended") : QStringLiteral("shortened"), magnitude(d));
    }
    case ClipChangeType::retimed:
        return QStringLiteral("Speed changed from %1% to %2%")
            .arg(DirectorShots::fixed(a.speed * 100, 1), DirectorShots::fixed(b.speed * 100, 1));
    case ClipChangeType::relayered:
        return QStringLiteral("Moved from layer %1 to layer %2").arg(n(a.layer), n(b.layer));
    case ClipChangeType::added:
    case ClipChangeType::removed: break;
    }
    return {};
}

} // namespace oryn
