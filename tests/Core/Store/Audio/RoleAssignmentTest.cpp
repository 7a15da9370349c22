#include "Core/Engine/Timeline/AssignmentRoles.h"
#include "Core/Engine/Timeline/TimelineRoleMute.h"
#include "Core/Store/Audio/RoleAssignmentStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/AssignmentRoleStems.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

Clip audio(const QString& id, qint64 start, const QString& name, std::optional<QString> subrole = std::nullopt)
{
    Clip c = clip(id, start, 30, NLEClipType::audio);
    c.name = name;
    c.editDetails().subrole = std::move(subrole);
    return c;
}

class RoleAssignment : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip picture = clip(QStringLiteral("V"), 90, 30);
        picture.editDetails().subrole = QStringLiteral("Dialogue");
        Clip over = connected(QStringLiteral("C"), 0, 30, QStringLiteral("A1"));
        over.type = NLEClipType::audio;
        over.editDetails().subrole = QStringLiteral("Music");
        store = makeStore(project(
            {timeline(QStringLiteral("T"),
                      {audio(QStringLiteral("A1"), 0, QStringLiteral("Interview A")),
                       audio(QStringLiteral("A2"), 30, QStringLiteral("BGM cue 1"), QStringLiteral("Music")),
                       audio(QStringLiteral("A3"), 60, QStringLiteral("Room tone"), QStringLiteral("music")), picture},
                      {over})}));
    }
    QList<qsizetype> counts(const RoleAssignmentStore& roles)
    {
        QList<qsizetype> n;
        for (const auto& g : roles.roleGroups())
            n.append(g.clips.size());
        return n;
    }
    QString subrole(const QString& id)
    {
        const Timeline now = *store->currentTimeline(); // alive for the whole loop
        for (const Clip& c : now.primaryStoryline)
            if (c.id == id)
                return c.details().subrole.value_or(QStringLiteral("<none>"));
        return {};
    }
    std::unique_ptr<EditorStore> store;
};

TEST(AssignmentRoleNames, KeywordsCountOnlyAtTheStartOfAWord)
{
    struct Case {
        const char* name;
        AssignmentAudioRole role;
    };
    // Rows where matching anywhere in the name would differ are marked.
    const Case cases[] = {
        {"BGM cue 1", AssignmentAudioRole::music},
        {"Podcast host", AssignmentAudioRole::dialogue}, // "ost" inside "host"
        {"Thunder SFX", AssignmentAudioRole::effects},
        {"Soundtrack", AssignmentAudioRole::effects},
        {"VO take 2", AssignmentAudioRole::narration},
        {"Favorite line", AssignmentAudioRole::dialogue}, // "vo" inside "favorite"
        {"Room tone", AssignmentAudioRole::ambience},
        {"Atmosphere", AssignmentAudioRole::ambience},
        {"Ambient music", AssignmentAudioRole::music},
        {"Interview A", AssignmentAudioRole::dialogue},
        {"Effects", AssignmentAudioRole::dialogue},
        {"take_03-vo", AssignmentAudioRole::narration},
        {"ÉCLAT FX", AssignmentAudioRole::effects},
        {"", AssignmentAudioRole::dialogue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssignmentRoles::roleForName(QString::fromUtf8(c.name)), c.role) << c.name;
}

TEST_F(RoleAssignment, GroupsHoldThePrimaryStorylinesAudioClipsInRoleOrder)
{
    RoleAssignmentStore roles(*store);
    EXPECT_TRUE(roles.roleGroups().isEmpty());
    roles.refresh();
    ASSERT_EQ(roles.roleGroups().size(), 6);
    QStringList order;
    for (const auto& g : roles.roleGroups()) {
        order << g.id();
        EXPECT_TRUE(g.isEnabled);
        EXPECT_FALSE(g.soloMode);
    }
    EXPECT_EQ(order, QStringList({"Dialogue", "Music", "Effects", "Narration", "Ambience", "Mixed"}));
    // "music" in lower case and no subrole read as Mixed; the video and the connected clip are in no group.
    EXPECT_EQ(counts(roles), QList<qsizetype>({0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(ids(roles.roleGroups()[5].clips), QList<QString>({"A1", "A3"}));
}

TEST_F(RoleAssignment, EnableAndSoloFollowTheirRulesAndReachOnlyTheViewState)
{
    RoleAssignmentStore roles(*store);
    roles.refresh();
    const qint64 mutations = store->mutationCount();
    roles.toggleEnable(QStringLiteral("music"));
    EXPECT_TRUE(roles.roleGroups()[1].isEnabled) << "raw values match exactly";
    roles.toggleEnable(QStringLiteral("Music"));
    EXPECT_FALSE(roles.roleGroups()[1].isEnabled);
    EXPECT_EQ(store->viewState().assignmentMonitoring().disabled, QSet<QString>({"Music"}));
    const Timeline t = *store->currentTimeline();
    EXPECT_EQ(TimelineRoleMute::assignmentSilenced(t, store->viewState().assignmentMonitoring()),
              QSet<QString>({"A2"}));

    roles.soloRole(QStringLiteral("Effects"));
    roles.soloRole(QStringLiteral("Effects"));
    EXPECT_TRUE(roles.roleGroups()[2].soloMode) << "solo is not a toggle";
    roles.soloRole(QStringLiteral("Mixed"));
    EXPECT_FALSE(roles.roleGroups()[2].soloMode);
    EXPECT_TRUE(roles.roleGroups()[5].soloMode);
    // Solo hears only the Mixed clips: the music clip, the picture and the connected clip are silent.
    EXPECT_EQ(TimelineRoleMute::assignmentSilenced(t, store->viewState().assignmentMonitoring()),
              QSet<QString>({"A2", "V", "C"}));

    roles.refresh();
    EXPECT_EQ(store->viewState().assignmentMonitoring(), TimelineRoleMute::AssignmentMonitoring{});
    roles.soloRole(QStringLiteral("Music"));
    EXPECT_EQ(store->mutationCount(), mutations) << "monitoring changes no document";
    {
        RoleAssignmentStore other(*store);
    }
    EXPECT_EQ(store->viewState().assignmentMonitoring(), TimelineRoleMute::AssignmentMonitoring{})
        << "a closed panel leaves nothing silenced";
}

TEST_F(RoleAssignment, AssigningIsOneUndoStepThatCountsAsAChange)
{
    RoleAssignmentStore roles(*store);
    roles.refresh();
    ASSERT_TRUE(roles.assignRole(AssignmentAudioRole::narration, QStringLiteral("A1")));
    EXPECT_EQ(subrole(QStringLiteral("A1")), QStringLiteral("Narration"));
    ASSERT_FALSE(store->undoStack().isEmpty());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Assign Role"));
    EXPECT_TRUE(store->isModified());
    EXPECT_FALSE(roles.assignRole(AssignmentAudioRole::narration, QStringLiteral("A1"))) << "no change, no step";
    EXPECT_FALSE(roles.assignRole(AssignmentAudioRole::music, QStringLiteral("nowhere")));
    store->undo();
    EXPECT_EQ(subrole(QStringLiteral("A1")), QStringLiteral("<none>"));

    const qsizetype steps = store->undoStack().size();
    ASSERT_TRUE(roles.autoAssignRoles());
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Auto-Assign Roles"));
    EXPECT_EQ(subrole(QStringLiteral("A1")), QStringLiteral("Dialogue"));
    EXPECT_EQ(subrole(QStringLiteral("A2")), QStringLiteral("Music"));
    EXPECT_EQ(subrole(QStringLiteral("A3")), QStringLiteral("Ambience"));
    EXPECT_EQ(subrole(QStringLiteral("V")), QStringLiteral("Dialogue")) << "video clips are left as they were";
    EXPECT_EQ(counts(roles), QList<qsizetype>({1, 1, 0, 0, 1, 0})) << "groups rebuilt";
    store->undo();
    EXPECT_EQ(subrole(QStringLiteral("A3")), QStringLiteral("music"));
}

TEST_F(RoleAssignment, ClipsInsideACompoundClipCanBeAssigned)
{
    store->setSelectedClipIDs({QStringLiteral("A1"), QStringLiteral("A2")});
    const auto compound = store->makeCompoundClip(QStringLiteral("Pair"));
    ASSERT_TRUE(compound);
    ASSERT_TRUE(store->enterCompoundClip(*compound));
    RoleAssignmentStore roles(*store);
    roles.refresh();
    ASSERT_TRUE(roles.assignRole(AssignmentAudioRole::effects, QStringLiteral("A1")));
    EXPECT_EQ(subrole(QStringLiteral("A1")), QStringLiteral("Effects"));
    EXPECT_EQ(roles.clipName(QStringLiteral("A1")), QStringLiteral("Interview A"));
    EXPECT_EQ(roles.clipName(QStringLiteral("gone")), QStringLiteral("Clip"));
}

TEST_F(RoleAssignment, StemsTakeTheHeardRolesWithClips)
{
    RoleAssignmentStore roles(*store);
    roles.refresh();
    const Timeline regrouped = AssignmentRoleStems::regrouped(*store->currentTimeline());
    QStringList names;
    for (const AudioStem& stem : AssignmentRoleStems::stems(regrouped, roles.roleGroups()))
        names << stem.displayName + QStringLiteral(":") + QString::number(stem.clipCount);
    EXPECT_EQ(names, QStringList({"Music:1", "Mixed:2"}));
    roles.toggleEnable(QStringLiteral("Mixed"));
    names.clear();
    for (const AudioStem& stem : AssignmentRoleStems::stems(regrouped, roles.roleGroups()))
        names << stem.displayName;
    EXPECT_EQ(names, QStringList({"Music"}));
}

} // namespace
} // namespace oryn::test
