/*
 * Checks that a TeamLearningModule survives its JSON form and cannot be read with a key absent,
 * that the order of contributors counts in equality, and how often TeamLearningSync announces a
 * change.
 */
#include "Core/Learning/TeamLearningSync.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace oryn;

TEST(TeamLearning, RecordsReadBackAndEveryKeyIsRequired)
{
    TeamLearningModule m;
    m.id = QStringLiteral("team.1");
    m.orgID = QStringLiteral("org");
    m.displayName = QStringLiteral("House style");
    m.description = QStringLiteral("Shared");
    m.sharedEventCount = 42;
    m.lastSyncISO8601 = QStringLiteral("2026-03-08T10:00:00Z");
    m.contributors = {QStringLiteral("ana"), QStringLiteral("ben")};
    const QByteArray json = *encodeValue(m);
    EXPECT_EQ(decodeValue<TeamLearningModule>(json), m);
    Json tree = *parseJson(json);
    for (const char* key : {"id", "orgID", "displayName", "description", "thresholds", "sharedEventCount",
                            "lastSyncISO8601", "contributors"}) {
        Json missing = tree;
        missing.erase(key);
        EXPECT_FALSE(decodeValue<TeamLearningModule>(*encodeJson(missing))) << key;
    }
    TeamLearningModule swapped = m;
    swapped.contributors = {QStringLiteral("ben"), QStringLiteral("ana")};
    EXPECT_NE(swapped, m);

    TeamLearningSync sync;
    QSignalSpy changed(&sync, &TeamLearningSync::changed);
    EXPECT_TRUE(sync.teamModules().isEmpty());
    sync.setTeamModules({m});
    sync.setTeamModules({m});
    sync.setSyncing(true);
    // Three setter calls give two signals: the first list and the switch to syncing each emit,
    // while assigning an equal list again is silent.
    EXPECT_EQ(changed.count(), 2);
}
