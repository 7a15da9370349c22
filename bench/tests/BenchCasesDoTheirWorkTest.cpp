// Every request of the agent's benchmark catalogue does the work its kind names on
// the benchmark's own project (real media, a transcript, an analysis, a style): one
// undo step for an edit, a report for an analysis, and for the one kind that takes
// no edit from a request alone its own reason, never a missing clip or file. A
// benchmark case whose request ends in a refusal measures nothing.

#include "../../tests/support/MediaFixtures.h"
#include "../../tests/support/PrivateTestHome.h"
#include "../AgentIntentCatalogue.h"
#include "../AgentSandbox.h"
#include "../BenchHarness.h"
#include "Platform/Foundation/WorkerPriority.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace oryn::bench {
namespace {

// The size the catalogue's smoke runs end at: every kind's work, at a small cost.
constexpr qint64 kClips = 200;

const AgentBenchMedia& media()
{
    static test::MediaFixtures fixtures(QCoreApplication::applicationDirPath() + QStringLiteral("/fixtures-catalogue"),
                                        1);
    static const AgentBenchMedia made = agentBenchMedia(fixtures);
    return made;
}

TEST(BenchCasesDoTheirWork, TheMediaIsThere)
{
    ASSERT_EQ(media().clips.size(), 2);
    EXPECT_FALSE(media().music.isEmpty());
    // The reframe follows opencv-doc's face sample (scripts/setup.sh installs it).
    EXPECT_FALSE(media().face.isEmpty());
}

TEST(BenchCasesDoTheirWork, EveryCatalogueRequestReachesItsWork)
{
    AgentSandbox sandbox;
    const Timeline timeline = agentBenchProject(kClips, media()).timelines.first();
    for (qsizetype kind = 0; kind < agentBenchKindCount(); ++kind) {
        const QString name = agentBenchKindName(kind);
        const AgentBenchRequest request = agentBenchRequest(kind, timeline);
        const AgentBenchRun run = runAgentBenchRequest(kind, sandbox, kClips, media());
        std::printf("   %s: %s\n", qPrintable(name), qPrintable(agentBenchAnswerText(run).left(160)));
        EXPECT_TRUE(run.error.isEmpty()) << name.toStdString() << ": " << run.error.toStdString();
        switch (request.answer) {
        case AgentBenchAnswer::edit:
            EXPECT_TRUE(run.succeeded) << name.toStdString() << ": " << run.message.toStdString();
            EXPECT_EQ(run.steps, 1) << name.toStdString() << ": " << run.message.toStdString();
            break;
        case AgentBenchAnswer::analysis:
            EXPECT_TRUE(run.succeeded) << name.toStdString() << ": " << run.message.toStdString();
            EXPECT_EQ(run.steps, 0) << name.toStdString();
            EXPECT_FALSE(run.message.isEmpty()) << name.toStdString();
            break;
        case AgentBenchAnswer::refusal:
            EXPECT_FALSE(run.succeeded) << name.toStdString();
            EXPECT_EQ(run.steps, 0) << name.toStdString();
            EXPECT_FALSE(request.refusalSays.isEmpty()) << name.toStdString();
            EXPECT_TRUE(run.message.contains(request.refusalSays))
                << name.toStdString() << ": " << run.message.toStdString();
            break;
        }
    }
}

// The judge itself: a run whose answer is not its kind's work carries the reason a
// case fails with, and a ratio is never judged on it.
TEST(BenchCasesDoTheirWork, ARefusedRequestIsAnError)
{
    AgentSandbox sandbox;
    // Without its media, colour match cannot sample a frame: refused, and said so.
    qsizetype colourMatch = -1;
    for (qsizetype kind = 0; kind < agentBenchKindCount(); ++kind)
        if (agentBenchKindName(kind) == QStringLiteral("colorMatch"))
            colourMatch = kind;
    ASSERT_GE(colourMatch, 0);
    const AgentBenchRun run = runAgentBenchRequest(colourMatch, sandbox, kClips, AgentBenchMedia{});
    EXPECT_FALSE(run.edited);
    EXPECT_TRUE(run.error.contains(QStringLiteral("did not make its one step"))) << run.error.toStdString();
    EXPECT_TRUE(run.error.contains(run.message)) << run.error.toStdString();
    EXPECT_FALSE(agentBenchAnswerText(run).startsWith(QStringLiteral("one step")));
}

// A refusal replaces whatever the goal had and is counted "not met", its reason in
// the goal's line.
TEST(BenchCasesDoTheirWork, ARefusalIsAGoalNotMet)
{
    const QString goal = QStringLiteral("Catalogue test goal: undo steps <= 1");
    judgeAtMost(goal, 1, 1, QStringLiteral("steps"));
    ASSERT_TRUE(goalLine(goal).contains(QStringLiteral(", met")));
    recordRefusal(goal, QStringLiteral("Clip not found."));
    const QString line = goalLine(goal);
    EXPECT_TRUE(line.contains(QStringLiteral("refused, nothing measured: Clip not found., not met")))
        << line.toStdString();
    EXPECT_TRUE(goalRecords().startsWith("not-met\t")) << goalRecords().toStdString();
}

} // namespace
} // namespace oryn::bench

int main(int argc, char** argv)
{
    // Never the user's own settings and data.
    const auto home = oryn::test::usePrivateTestHome();
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    oryn::bench::setDataRoot(data.path());
    oryn::WorkerPriority::setLoweredStepsForTesting(1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
