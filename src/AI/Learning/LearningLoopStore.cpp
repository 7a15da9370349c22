#include "AI/Learning/LearningLoopStore.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

namespace oryn {

Q_LOGGING_CATEGORY(lcLearningLoop, "oryn.learning.loop")

LearningLoopStore::LearningLoopStore(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_stored(defaults ? *defaults : UserDefaults::shared(), QString::fromLatin1(kDefaultsKey),
               QStringLiteral("LearningLoopStore"), QStringLiteral("review sessions"), lcLearningLoop())
{
    m_stored.load([this](const Json& element) {
        LearningReviewSession session;
        auto status = fromJson(element, session);
        if (status)
            m_sessions.append(std::move(session));
        return status;
    });
}

void LearningLoopStore::setSessions(QList<LearningReviewSession> sessions)
{
    m_sessions = std::move(sessions);
    Q_EMIT sessionsChanged();
    m_stored.save(toJson(m_sessions));
}

} // namespace oryn
