/*
 * Checks how a shared direction session is created, announced and written as JSON. One
 * createSession call builds the session with its creator and stages, makes it the active one, logs
 * a join event and returns the session. The engine keeps one active session but an event log that
 * outlives it, and the tests tell the two apart. The JSON part holds reading to exact role names
 * and to the presence of each field it removes.
 */
#include "AI/Director/CollaborativeAIDirectionEngine.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Pairs of stage id and name. The session must keep the names in this order.
const QList<std::pair<QString, QString>> kHubStages{{QStringLiteral("s1"), QStringLiteral("Assembly")},
                                                    {QStringLiteral("s2"), QStringLiteral("Color")},
                                                    {QStringLiteral("s3"), QStringLiteral("Audio")},
                                                    {QStringLiteral("s4"), QStringLiteral("Export")}};

TEST(CollaborativeDirection, ASessionIsPublishedWithItsCreatorAndOneJoinEvent)
{
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-12-20T01:00:00Z"), Qt::ISODate);
    // The clock is passed in, so createdAt can be compared with an exact time instead of a range.
    CollaborativeAIDirectionEngine engine([at] { return at; });
    QStringList order;
    // The three handlers append to one list, which records the order between different signals;
    // separate counters would lose it.
    QObject::connect(&engine, &CollaborativeAIDirectionEngine::activeSessionChanged, [&] { order << "session"; });
    QObject::connect(&engine, &CollaborativeAIDirectionEngine::currentCollaboratorChanged, [&] { order << "creator"; });
    QObject::connect(&engine, &CollaborativeAIDirectionEngine::eventsChanged, [&] { order << "events"; });

    const AIDirectorSession made = engine.createSession(QStringLiteral("default"), QStringLiteral("plan_1234abcd"),
                                                        kHubStages, QStringLiteral("Director"));
    // The session is announced before its creator, and again after the join event is logged,
    // because that event changes the session too. A listener reading the session on the first
    // signal does not yet have the final state.
    EXPECT_EQ(order, (QStringList{"session", "creator", "events", "session"}));
    // The returned session is the state before the join event, while the active session below
    // already holds that event. Callers who need the events must read activeSession().
    EXPECT_TRUE(made.events.isEmpty());
    ASSERT_TRUE(engine.activeSession().has_value());
    const AIDirectorSession& session = *engine.activeSession();
    EXPECT_EQ(session.id, made.id);
    EXPECT_FALSE(QUuid::fromString(session.id).isNull());
    EXPECT_EQ(session.projectID, QStringLiteral("default"));
    EXPECT_EQ(session.productionPlanID, QStringLiteral("plan_1234abcd"));
    EXPECT_EQ(session.createdAt, at);
    EXPECT_TRUE(session.isActive);
    ASSERT_EQ(session.events.size(), 1);
    const CollaborationEvent& joined = session.events[0];
    EXPECT_EQ(joined.eventType, CollaborationEventType::joined);
    // The first "Director" is the display name passed in and the last is the role; here they
    // happen to read alike.
    EXPECT_EQ(joined.description, QStringLiteral("Director started collaborative session as Director"));
    // Joining concerns the whole session, so the event names no stage.
    EXPECT_FALSE(joined.stageID.has_value());

    ASSERT_EQ(session.collaborators.size(), 1);
    const Collaborator& creator = session.collaborators[0];
    EXPECT_EQ(engine.currentCollaborator(), creator);
    EXPECT_EQ(creator.avatarInitials, QStringLiteral("DI"));
    EXPECT_EQ(creator.color, QStringLiteral("#6ba0e0"));
    EXPECT_EQ(creator.role, DirectorSessionRole::director);
    EXPECT_TRUE(creator.isActive);
    EXPECT_TRUE(creator.ownedStages.isEmpty());
    // The event refers to its collaborator by id, so the two must agree.
    EXPECT_EQ(joined.collaboratorID, creator.id);

    QStringList names;
    for (const StageOwnership& stage : session.stageOwnerships) {
        names << stage.stageName;
        // Stages start with no owner and no approvals; creating the session does not claim them
        // for the creator.
        EXPECT_EQ(stage.status, StageApprovalStatus::unclaimed);
        EXPECT_FALSE(stage.owner.has_value());
        EXPECT_TRUE(stage.approvedBy.isEmpty());
    }
    EXPECT_EQ(names, (QStringList{"Assembly", "Color", "Audio", "Export"}));
}

// After two calls the engine's log holds two events, but the new session holds only its own. Its
// stages are empty because the second call passed none, so nothing carries over from the first
// session.
TEST(CollaborativeDirection, EachCallReplacesTheSessionAndTheLogGrows)
{
    CollaborativeAIDirectionEngine engine;
    engine.createSession(QStringLiteral("p"), QStringLiteral("plan_a"), kHubStages, QStringLiteral("Director"));
    engine.createSession(QStringLiteral("p"), QStringLiteral("plan_b"), {}, QStringLiteral("z"));
    EXPECT_EQ(engine.events().size(), 2);
    EXPECT_EQ(engine.activeSession()->productionPlanID, QStringLiteral("plan_b"));
    EXPECT_EQ(engine.activeSession()->events.size(), 1);
    EXPECT_TRUE(engine.activeSession()->stageOwnerships.isEmpty());
    EXPECT_EQ(engine.currentCollaborator()->displayName, QStringLiteral("z"));
    EXPECT_EQ(engine.currentCollaborator()->avatarInitials, QStringLiteral("Z"));
    struct Row {
        QString name;
        QString initials;
    };
    // Initials are the first two characters in upper case, or fewer if the name is shorter; an
    // empty name gives empty initials. The last name opens with a character that takes two UTF-16
    // units, so counting units would drop the "a". The literals are split after the escape because
    // "a", "b" and "A" are hex digits and would be read as part of it.
    for (const Row& row : QList<Row>{{QString(), QString()},
                                     {QStringLiteral("éva"), QStringLiteral("ÉV")},
                                     {QString::fromUtf8("\xF0\x9F\x8E\xAC"
                                                        "ab"),
                                      QString::fromUtf8("\xF0\x9F\x8E\xAC"
                                                        "A")}})
        EXPECT_EQ(engine.createSession({}, {}, {}, row.name).collaborators[0].avatarInitials, row.initials);
}

TEST(CollaborativeDirection, RolesReadOnlyTheirExactNames)
{
    CollaborativeAIDirectionEngine engine;
    const Collaborator creator = engine.createSession({}, {}, {}, QStringLiteral("Ana")).collaborators[0];
    Json json = toJson(creator);
    // The role is stored under its display name, and reading is case-sensitive: "Director" is
    // accepted and "director" refused.
    EXPECT_EQ(json["role"], "Director");
    Collaborator back;
    ASSERT_TRUE(fromJson(json, back));
    EXPECT_EQ(back.id, creator.id);
    // Compared in milliseconds, the precision the written timestamp has to keep.
    EXPECT_EQ(back.lastSeenTimestamp.toMSecsSinceEpoch(), creator.lastSeenTimestamp.toMSecsSinceEpoch());
    json["role"] = "director";
    EXPECT_FALSE(fromJson(json, back));
    for (const char* key :
         {"id", "displayName", "avatarInitials", "color", "ownedStages", "isActive", "lastSeenTimestamp"}) {
        // A fresh copy each time, so just one key is missing and a refusal can only be due to that
        // key.
        Json missing = toJson(creator);
        missing.erase(key);
        EXPECT_FALSE(fromJson(missing, back)) << key;
    }

    const StageComment comment{QStringLiteral("c1"),      creator.id,
                               QStringLiteral("Ana"),     creator.lastSeenTimestamp,
                               QStringLiteral("Tighter"), StageCommentType::suggestion};
    Json written = toJson(comment);
    EXPECT_EQ(written["type"], "Suggestion");
    StageComment read;
    ASSERT_TRUE(fromJson(written, read));
    EXPECT_EQ(read.text, comment.text);
    // A comment without its type is refused, not given a default type.
    written.erase("type");
    EXPECT_FALSE(fromJson(written, read));
}

} // namespace
} // namespace oryn
