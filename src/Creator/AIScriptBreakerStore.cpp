/*
 * Keeps a pasted script and the shots made from it by ScriptBreakdownRules, and lets single shots
 * be edited by id. The setters for the text, the filter and a shot's fields emit changed() only on
 * a real difference, while replacing the whole list emits each time. The total duration is written
 * by breakScript() alone, so later edits of the list leave it as it was.
 */
#include "Creator/AIScriptBreakerStore.h"

#include "Creator/ScriptBreakdownRules.h"

#include <algorithm>

namespace oryn {

AIScriptBreakerStore::AIScriptBreakerStore(QObject* parent)
    : QObject(parent)
{
}

void AIScriptBreakerStore::setScriptText(const QString& text)
{
    if (text == m_scriptText)
        return;
    m_scriptText = text;
    Q_EMIT changed();
}

void AIScriptBreakerStore::setShots(QList<ShotBreakdownItem> shots)
{
    m_shots = std::move(shots);
    Q_EMIT changed();
}

void AIScriptBreakerStore::setShowOnlyAccepted(bool only)
{
    if (only == m_showOnlyAccepted)
        return;
    m_showOnlyAccepted = only;
    Q_EMIT changed();
}

qsizetype AIScriptBreakerStore::acceptedCount() const
{
    return std::count_if(m_shots.cbegin(), m_shots.cend(), [](const ShotBreakdownItem& s) { return s.accepted; });
}

ShotBreakdownItem* AIScriptBreakerStore::find(const QString& shotID)
{
    // With duplicate ids the first shot wins. The pointer refers into m_shots, so use it before
    // the list is changed or replaced.
    auto it = std::find_if(m_shots.begin(), m_shots.end(), [&](const ShotBreakdownItem& s) { return s.id == shotID; });
    return it == m_shots.end() ? nullptr : &*it;
}

void AIScriptBreakerStore::setAccepted(const QString& shotID, bool accepted)
{
    if (auto* shot = find(shotID); shot && shot->accepted != accepted) {
        shot->accepted = accepted;
        Q_EMIT changed();
    }
}

void AIScriptBreakerStore::setShotType(const QString& shotID, ShotBreakdownItem::ShotType type)
{
    if (auto* shot = find(shotID); shot && shot->shotType != type) {
        shot->shotType = type;
        Q_EMIT changed();
    }
}

void AIScriptBreakerStore::breakScript()
{
    if (m_scriptText.isEmpty())
        return;
    m_isBreaking = true;
    m_shots.clear();
    // Directly connected listeners see the busy flag with an empty list here, then the finished
    // result at the second signal.
    Q_EMIT changed();
    m_shots = ScriptBreakdownRules::breakDown(m_scriptText);
    double total = 0;
    for (const ShotBreakdownItem& shot : std::as_const(m_shots))
        total += shot.duration;
    m_totalEstimatedDuration = total;
    m_isBreaking = false;
    Q_EMIT changed();
}

} // namespace oryn
