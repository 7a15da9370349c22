#pragma once

#include "AI/Director/AIDirectorSession.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace oryn {

/// Opens AI director sessions shared by several people, in memory only: the
/// creator directs, every stage starts unclaimed, and each opening is logged.
/// Used on the main thread.
class CollaborativeAIDirectionEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<oryn::AIDirectorSession> activeSession READ activeSession NOTIFY activeSessionChanged)
    Q_PROPERTY(std::optional<oryn::Collaborator> currentCollaborator READ currentCollaborator NOTIFY
                   currentCollaboratorChanged)
    Q_PROPERTY(QList<oryn::CollaborationEvent> events READ events NOTIFY eventsChanged)

public:
    using Clock = std::function<QDateTime()>;

    /// The clock gives the current time (the system's in UTC when null).
    explicit CollaborativeAIDirectionEngine(Clock now = {}, QObject* parent = nullptr);
    ~CollaborativeAIDirectionEngine() override;

    static CollaborativeAIDirectionEngine& shared();

    const std::optional<AIDirectorSession>& activeSession() const { return m_activeSession; }
    const std::optional<Collaborator>& currentCollaborator() const { return m_currentCollaborator; }
    /// Every session's events, oldest first.
    const QList<CollaborationEvent>& events() const { return m_events; }

    /// Opens and publishes a session whose creator directs and whose stages (id and
    /// name, in order) are all unclaimed, and logs the creator's joining. Returns the
    /// session as made, before its join event.
    AIDirectorSession createSession(const QString& projectID, const QString& productionPlanID,
                                    const QList<std::pair<QString, QString>>& stages, const QString& creatorName);

Q_SIGNALS:
    void activeSessionChanged();
    void currentCollaboratorChanged();
    void eventsChanged();

private:
    Clock m_now;
    std::optional<AIDirectorSession> m_activeSession;
    std::optional<Collaborator> m_currentCollaborator;
    QList<CollaborationEvent> m_events;
};

} // namespace oryn
