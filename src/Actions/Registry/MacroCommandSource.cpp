/*
 * Passes macro steps to the installed runner and mutes command reports until the step returns.
 */
#include "Actions/Registry/MacroCommandSource.h"

#include "Core/Models/Workspace/MacroStep.h"

namespace oryn {

std::expected<void, QString> MacroCommandSource::run(const MacroStep& step)
{
    if (!m_runner)
        return std::unexpected(QStringLiteral("The editor's commands are not available."));
    // Only the outermost call clears the flag, so a step run inside another leaves reports muted.
    const bool outer = !m_runningStep;
    m_runningStep = true;
    auto result = m_runner(step);
    if (outer)
        m_runningStep = false;
    return result;
}

void MacroCommandSource::noteCommand(const QString& actionName, const QString& description)
{
    if (!m_runningStep)
        Q_EMIT commandRan(actionName, description);
}

} // namespace oryn
