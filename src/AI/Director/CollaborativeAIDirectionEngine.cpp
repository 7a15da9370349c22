/*
 * Creates shared director sessions and keeps the newest one, its creator and a log across sessions
 * in memory. Opening a session builds the whole value first, publishes it together with the
 * creator, and only then records the joining in both the engine's log and the published session.
 * The JSON readers and the hash for the session's record types live here too.
 */
#include "AI/Director/CollaborativeAIDirectionEngine.h"

#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

namespace {

/// The first two characters of a name, upper-cased; a character outside the basic
/// plane counts as one.
QString initialsOf(const QString& name)
{
    // Counts UTF-16 units: a surrogate pair advances by two, so an emoji followed by "b" takes
    // three units and is never split. "Ada" gives "AD", and an empty name gives an empty text.
    qsizetype end = 0;
    for (int taken = 0; taken < 2 && end < name.size(); ++taken)
        end += (name.at(end).isHighSurrogate() && end + 1 < name.size()) ? 2 : 1;
    return name.left(end).toUpper();
}

} // namespace

// Covers every field that equality compares, so equal collaborators hash alike. A field added to
// the struct belongs here as well, or values differing only in it will collide.
size_t qHash(const Collaborator& c, size_t seed)
{
    QtPrivate::QHashCombine combine;
    for (const QString* text : {&c.id, &c.displayName, &c.avatarInitials, &c.color})
        seed = combine(seed, *text);
    seed = combine(seed, int(c.role));
    seed = combine(seed, c.ownedStages);
    seed = combine(seed, c.isActive);
    return combine(seed, c.lastSeenTimestamp.toMSecsSinceEpoch());
}

Json toJson(const Collaborator& collaborator)
{
    return RecordJson::write(collaborator);
}

JsonStatus fromJson(const Json& j, Collaborator& out)
{
    // Read into a local first, so a failed read leaves `out` as it was.
    Collaborator collaborator;
    if (auto status = RecordJson::read(j, collaborator); !status)
        return status;
    out = std::move(collaborator);
    return {};
}

Json toJson(const StageComment& comment)
{
    return RecordJson::write(comment);
}

JsonStatus fromJson(const Json& j, StageComment& out)
{
    // As for a collaborator, `out` changes only after the whole comment has been read.
    StageComment comment;
    if (auto status = RecordJson::read(j, comment); !status)
        return status;
    out = std::move(comment);
    return {};
}

CollaborativeAIDirectionEngine::CollaborativeAIDirectionEngine(Clock now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
}

CollaborativeAIDirectionEngine::~CollaborativeAIDirectionEngine() = default;

CollaborativeAIDirectionEngine& CollaborativeAIDirectionEngine::shared()
{
    static CollaborativeAIDirectionEngine engine;
    return engine;
}

AIDirectorSession CollaborativeAIDirectionEngine::createSession(const QString& projectID,
                                                                const QString& productionPlanID,
                                                                const QList<std::pair<QString, QString>>& stages,
                                                                const QString& creatorName)
{
    // Read once, so the session, its creator and the join event carry the same time.
    const QDateTime now = m_now();
    Collaborator creator;
    creator.id = newUuidString();
    creator.displayName = creatorName;
    creator.avatarInitials = initialsOf(creatorName);
    creator.color = QStringLiteral("#6ba0e0");
    creator.role = DirectorSessionRole::director;
    creator.isActive = true;
    creator.lastSeenTimestamp = now;

    AIDirectorSession session;
    session.id = newUuidString();
    session.projectID = projectID;
    session.productionPlanID = productionPlanID;
    session.createdAt = now;
    session.collaborators = {creator};
    session.stageOwnerships.reserve(stages.size());
    for (const auto& [id, name] : stages) {
        StageOwnership ownership;
        ownership.id = newUuidString();
        ownership.stageID = id;
        ownership.stageName = name;
        session.stageOwnerships.append(std::move(ownership));
    }
    session.isActive = true;

    // Stored as a copy: the join event added below reaches only the engine's session, not the
    // local one that is returned.
    m_activeSession = session;
    Q_EMIT activeSessionChanged();
    m_currentCollaborator = creator;
    Q_EMIT currentCollaboratorChanged();

    CollaborationEvent joined{newUuidString(),
                              now,
                              creator.id,
                              creator.displayName,
                              CollaborationEventType::joined,
                              std::nullopt,
                              creatorName + QStringLiteral(" started collaborative session as Director")};
    // This log keeps growing from session to session, while the session's own list starts empty
    // with each opening.
    m_events.append(joined);
    Q_EMIT eventsChanged();
    m_activeSession->events.append(std::move(joined));
    // The second signal for the same session: listeners to the first one saw it without its join
    // event.
    Q_EMIT activeSessionChanged();
    return session;
}

} // namespace oryn
