/*
 * Reads, writes and hashes shared modules from one field list, and announces changes to the module
 * list or syncing flag through one signal.
 */
#include "Core/Learning/TeamLearningSync.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const TeamLearningModule& module)
{
    return RecordJson::write(module);
}

JsonStatus fromJson(const Json& j, TeamLearningModule& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const TeamLearningModule& module, size_t seed)
{
    return RecordJson::hash(module, seed);
}

TeamLearningSync::TeamLearningSync(QObject* parent)
    : QObject(parent)
{
}

void TeamLearningSync::setTeamModules(const QList<TeamLearningModule>& modules)
{
    // An equal list in the same order emits nothing.
    if (modules == m_teamModules)
        return;
    m_teamModules = modules;
    Q_EMIT changed();
}

void TeamLearningSync::setSyncing(bool syncing)
{
    if (syncing == m_isSyncing)
        return;
    // Stored before the signal, so a directly connected slot reads the new value.
    m_isSyncing = syncing;
    Q_EMIT changed();
}

} // namespace oryn
