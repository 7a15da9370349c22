#include "Core/Engine/TimelineSnapshotCommand.h"

#include "Core/Models/FiniteValues.h"

namespace oryn {

TimelineSnapshotCommand::TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated)
    : m_id(QUuid::createUuid())
    , m_name(std::move(name))
    , m_isAIGenerated(isAIGenerated)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
    // Only a value this edit brings in is refused; a document that somehow
    // holds one already stays editable.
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
