/*
 * Holds one difference between two versions of a clip and words it for display. The before and
 * after snapshots live in lists behind a shared pointer, and the change keeps an index into each,
 * with a negative index for a side that does not exist. Lookups go through a bounds check that
 * yields null, so identity, comparison and wording all have to cope with an absent side.
 */
#include "AI/Director/ClipChange.h"

#include "AI/Director/DirectorShots.h"
#include "Platform/Foundation/CountText.h"

#include <limits>

namespace oryn {

namespace {

// Saturates instead of overflowing, which would be undefined for signed numbers; the sign of the
// result stays right even at the limits.
qint64 difference(qint64 a, qint64 b)
{
    qint64 d = 0;
    if (__builtin_sub_overflow(a, b, &d))
        return a > b ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return d;
}

// Negates as unsigned because the smallest qint64 has no positive counterpart: it prints as
// 9223372036854775808.
QString magnitude(qint64 d)
{
    return QString::number(d < 0 ? -static_cast<quint64>(d) : quint64(d));
}

} // namespace

// Takes part in lists that other changes may share, so no snapshot is copied. The indexes are not
// checked here but on each lookup.
ClipChange::ClipChange(QUuid changeId, ClipChangeType type, std::shared_ptr<const Sides> sides, qsizetype older,
                       qsizetype newer)
    : id(changeId)
    , changeType(type)
    , m_sides(std::move(sides))
    , m_older(older)
    , m_newer(newer)
{
}

// Builds private lists of at most one snapshot each, so a present side is at index 0.
ClipChange::ClipChange(QUuid changeId, ClipChangeType type, std::optional<ClipSnapshot> from,
                       std::optional<ClipSnapshot> to)
    : id(changeId)
    , changeType(type)
    , m_older(from ? 0 : -1)
    , m_newer(to ? 0 : -1)
{
    auto sides = std::make_shared<Sides>();
    if (from)
        sides->older.append(std::move(*from));
    if (to)
        sides->newer.append(std::move(*to));
    m_sides = std::move(sides);
}

// The pointer leads into the shared lists and must not outlive the last owner of them.
const ClipSnapshot* ClipChange::state(qsizetype index, bool older) const
{
    if (!m_sides || index < 0)
        return nullptr;
    const QList<ClipSnapshot>& list = older ? m_sides->older : m_sides->newer;
    return index < list.size() ? &list[index] : nullptr;
}

// Prefers the newer side; a removed clip has only the older one. Empty when neither exists.
QString ClipChange::clipID() const
{
    if (const ClipSnapshot* newer = toState())
        return newer->clipID;
    if (const ClipSnapshot* older = fromState())
        return older->clipID;
    return {};
}

bool ClipChange::operator==(const ClipChange& other) const
{
    // Snapshots are compared by value, not by index, so a change over shared lists can equal one
    // with its own copies. Two absent sides match; one absent side does not.
    const auto same = [](const ClipSnapshot* a, const ClipSnapshot* b) { return a == b || (a && b && *a == *b); };
    return id == other.id && changeType == other.changeType && same(fromState(), other.fromState())
        && same(toState(), other.toState());
}

QString ClipChange::details() const
{
    const ClipSnapshot* fromState = this->fromState();
    const ClipSnapshot* toState = this->toState();
    const auto n = [](qint64 value) { return QString::number(value); };
    // Added and removed clips have one side to describe, so they are handled before the check that
    // requires both.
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
        return QStringLiteral("Moved %1 by %2 %3")
            .arg(d > 0 ? QStringLiteral("forward") : QStringLiteral("backward"), magnitude(d),
                 CountText::noun(d, u"frame"));
    }
    case ClipChangeType::trimmed: {
        // Compares lengths, not ends, so a trim at either edge counts: 0–100 becoming 20–100 is 80
        // - 100 = -20, "shortened by 20".
        const qint64 d = difference(difference(b.endFrame, b.startFrame), difference(a.endFrame, a.startFrame));
        return QStringLiteral("Duration %1 by %2 %3")
            .arg(d > 0 ? QStringLiteral("extended") : QStringLiteral("shortened"), magnitude(d),
                 CountText::noun(d, u"frame"));
    }
    case ClipChangeType::retimed:
        // Speed is stored as a factor and shown as a percentage, so 1.5 reads as 150.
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
