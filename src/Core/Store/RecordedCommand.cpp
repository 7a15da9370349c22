/*
 * Both directions expand a stored timeline over the argument, whose earlier content is lost. Beat
 * frames, media assets and slot keys are not applied here; the caller has to read them from the
 * command.
 */
#include "Core/Store/RecordedCommand.h"

namespace oryn {

RecordedCommand::RecordedCommand(QUuid id, QString name, bool isAIGenerated, CompactTimeline before,
                                 CompactTimeline after, QString beforeKey, QString afterKey)
    : m_id(id)
    , m_name(std::move(name))
    , m_isAIGenerated(isAIGenerated)
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_beforeKey(std::move(beforeKey))
    , m_afterKey(std::move(afterKey))
{
}

void RecordedCommand::execute(Timeline& timeline) const
{
    timeline = m_after.expand();
}

void RecordedCommand::undo(Timeline& timeline) const
{
    timeline = m_before.expand();
}

} // namespace oryn
