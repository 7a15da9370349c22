#include "Core/Engine/TimelineSnapshotCommand.h"

#include "Core/Models/FiniteValues.h"

namespace oryn {

namespace {

/// The timeline `after` with only the clips it does not share, place for place,
/// with `before`. A value this part lacks cannot be new in `after`: every other
/// clip is the very clip `before` holds.
Timeline unsharedPart(const Timeline& before, const Timeline& after)
{
    const auto unshared = [](const ClipList& was, const ClipList& now) {
        const auto [head, tail] = was.sharedEnds(now);
        return now.mid(head, now.size() - head - tail);
    };
    Timeline part = after;
    part.primaryStoryline = unshared(before.primaryStoryline, after.primaryStoryline);
    part.connectedClips = unshared(before.connectedClips, after.connectedClips);
    return part;
}

} // namespace

TimelineSnapshotCommand::TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated)
    : m_id(QUuid::createUuid())
    , m_name(std::move(name))
    , m_isAIGenerated(isAIGenerated)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
    // Only a value this edit brings in is refused; a document that somehow
    // holds one already stays editable.
    // The full walk over both timelines runs only when the clips the edit made
    // hold such a value, so a one-clip edit of a long timeline checks one clip.
    if (!firstNonFiniteValue(unsharedPart(m_before, m_after)))
        return;
    if (auto found = firstNonFiniteValue(m_after); found && !firstNonFiniteValue(m_before)) {
        m_refusal = QStringLiteral("%1: %2 is not a finite number").arg(m_name, *found);
        m_after = m_before;
    }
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
