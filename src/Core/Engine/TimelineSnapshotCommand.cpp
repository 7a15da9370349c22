#include "Core/Engine/TimelineSnapshotCommand.h"

namespace oryn {

TimelineSnapshotCommand::TimelineSnapshotCommand(QString name, Timeline before, Timeline after, bool isAIGenerated)
    : m_id(QUuid::createUuid())
    , m_name(std::move(name))
    , m_isAIGenerated(isAIGenerated)
    , m_before(std::move(before))
    , m_after(std::move(after))
{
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
