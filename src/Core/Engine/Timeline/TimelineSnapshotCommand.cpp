#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"

#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/DerivationCheck.h"

#include "Core/Models/Timeline/ClipPrefetch.h"
#include "Core/Models/Timeline/FiniteValues.h"

namespace oryn {

namespace {

/// False when no clip of `after` can hold a value that is not finite unless a
/// clip of `before` holds it too. A clip's numbers that can be non-finite all
/// sit in its details (its frames are integers), so a clip whose details are
/// the very value of the clip `before` holds at its place, counted from the
/// front or from the back, brings in nothing new. A ripple that moves every
/// later clip therefore checks the one clip it changed.
bool mayBringNonFinite(const Timeline& before, const Timeline& after)
{
    // Emptied by assignment: clear() on a list shared with `after` would
    // allocate a fresh array of its capacity.
    Timeline rest = after;
    rest.primaryStoryline = ClipList();
    rest.connectedClips = ClipList();
    if (FiniteValues::firstNonFiniteValue(rest))
        return true;
    const std::pair<const ClipList*, const ClipList*> lists[] = {{&before.primaryStoryline, &after.primaryStoryline},
                                                                 {&before.connectedClips, &after.connectedClips}};
    for (const auto& [was, now] : lists) {
        const auto [head, tail] = was->sharedEnds(*now);
        const qsizetype offset = was->size() - now->size();
        const auto sharedAt = [&](const Clip& clip, qsizetype j) {
            return j >= 0 && j < was->size() && clip.sharesDetails(was->at(j));
        };
        for (qsizetype i = head; i < now->size() - tail; ++i) {
            // Both states' clips are read, each in a node of its own: ask for
            // them a little ahead.
            if (i + 12 < now->size() - tail) {
                ClipPrefetch::details(now->at(i + 12));
                if (i + 12 + offset >= 0 && i + 12 + offset < was->size())
                    ClipPrefetch::details(was->at(i + 12 + offset));
            }
            const Clip& clip = now->at(i);
            // A clip moved by an insert or a removal sits `offset` places off
            // the clip it was: that place is tried first.
            if (!sharedAt(clip, i + offset) && (offset == 0 || !sharedAt(clip, i))
                && FiniteValues::firstNonFiniteValue(clip))
                return true;
        }
    }
    return false;
}

} // namespace

TimelineSnapshotCommand::TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated)
    : TimelineSnapshotCommand(std::move(name), std::move(before), std::move(after), isAIGenerated, Inputs::anyValues)
{
}

TimelineSnapshotCommand::TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated,
                                                 Inputs inputs)
    : m_id(QUuid::createUuid())
    , m_name(std::move(name))
    , m_isAIGenerated(isAIGenerated)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
    // Only a value this edit brings in is refused; a document that somehow
    // holds one already stays editable.
    // The full walk over both timelines runs only when a clip the edit made
    // holds such a value, so a one-clip edit of a long timeline checks one clip.
    if (inputs == Inputs::framesAndIds || !mayBringNonFinite(m_before, m_after))
        return;
    if (auto found = FiniteValues::firstNonFiniteValue(m_after);
        found && !FiniteValues::firstNonFiniteValue(m_before)) {
        m_refusal = QStringLiteral("%1: %2 is not a finite number").arg(m_name, *found);
        m_after = m_before;
    }
}

bool TimelineSnapshotCommand::childrenFollowFrom(const Timeline& current) const
{
    // Only from the very clips the command was made from: the same storage,
    // not merely equal values, which would cost a walk over both.
    return m_childrenFollowed && m_before.primaryStoryline.sharesStorageWith(current.primaryStoryline)
        && m_before.connectedClips.sharesStorageWith(current.connectedClips);
}

void TimelineSnapshotCommand::setDerivation(TimelineDerivation derivation)
{
    // The journal writes the step from this note alone: it must tell of these lists.
    DerivationCheck::check(m_name, derivation, m_before, m_after);
    m_derivation = std::make_shared<const TimelineDerivation>(std::move(derivation));
}

void TimelineSnapshotCommand::execute(Timeline& timeline) const
{
    timeline = m_after;
}

void TimelineSnapshotCommand::undo(Timeline& timeline) const
{
    timeline = m_before;
}

} // namespace oryn
