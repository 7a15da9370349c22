/*
 * Parks an AI command until the learning consent is answered, then runs it again through the
 * router callback. Agreeing and declining share one path, and both rerun the command; only
 * dismissing drops it.
 */
#include "AI/Controls/AIConsentGate.h"

#include "AI/Provider/AILearningConsentState.h"
#include "Platform/Foundation/UserDefaults.h"

namespace oryn {

AIConsentGate::AIConsentGate(std::function<void(const QString&)> rerun, UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_rerun(std::move(rerun))
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
{
}

bool AIConsentGate::hold(const QString& command)
{
    if (AILearningConsentStore::load(m_defaults) != AILearningConsentState::notAsked)
        return false;
    m_pendingAICommand = command;
    setSheetShown(true);
    return true;
}

void AIConsentGate::agree()
{
    answer(true);
}

void AIConsentGate::decline()
{
    answer(false);
}

void AIConsentGate::dismiss()
{
    m_pendingAICommand.clear();
    setSheetShown(false);
}

void AIConsentGate::answer(bool agreed)
{
    // Must come before the rerun: hold() would otherwise still read the consent as not asked and
    // park the command again.
    AILearningConsentStore::save(agreed ? AILearningConsentState::agreed : AILearningConsentState::declined,
                                 m_defaults);
    setSheetShown(false);
    // Emptied before the callback runs, so a command parked during the rerun is not wiped
    // afterwards.
    const QString command = std::exchange(m_pendingAICommand, QString());
    if (m_rerun && !command.isEmpty())
        m_rerun(command);
}

void AIConsentGate::setSheetShown(bool shown)
{
    if (m_showSheet == shown)
        return;
    m_showSheet = shown;
    Q_EMIT sheetShownChanged(shown);
}

} // namespace oryn
