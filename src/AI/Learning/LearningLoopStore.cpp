/*
 * Connects the persisted list of review sessions to the store's interface: the list loads and
 * saves, and its change signal is passed on as sessionsChanged.
 */
#include "AI/Learning/LearningLoopStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcLearningLoop, "oryn.learning.loop")

LearningLoopStore::LearningLoopStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_sessions(defaults ? *defaults : UserDefaults::shared(), PersistedKeys::learningReviewSessions(),
                 lcLearningLoop())
{
    connect(&m_sessions, &PersistedStore::changed, this, &LearningLoopStore::sessionsChanged);
}

void LearningLoopStore::setSessions(QList<LearningReviewSession> sessions)
{
    // Emits nothing itself; sessionsChanged follows from the list's own changed signal.
    m_sessions.set(std::move(sessions));
}

} // namespace oryn
