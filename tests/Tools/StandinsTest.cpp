#include "Tools/Standins/StandinsSmokeTest.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace oryn {
namespace {

void expectAllPass(const QStringList& lines)
{
    // An empty report would pass the loop below without one check. The assertion leaves only this
    // helper; the calling test goes on.
    ASSERT_FALSE(lines.isEmpty());
    for (const auto& line : lines)
        EXPECT_TRUE(line.startsWith(QLatin1String("PASS "))) << line.toStdString();
    for (const char* step : {"PASS create", "PASS signin", "PASS refresh", "PASS signout"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(step))) << step;
}

TEST(AccountStandin, SignInRefreshSignOutRoundTrip)
{
    expectAllPass(runAccountStandinSmokeTest());
}

TEST(ChannelReference, StandinSmokeTestPasses)
{
    const QStringList lines = runChannelReferenceStandinSmokeTest();
    ASSERT_FALSE(lines.isEmpty());
    for (const auto& line : lines)
        EXPECT_TRUE(line.startsWith(QLatin1String("PASS "))) << line.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS channel-reference")));
}

TEST(ProtectedAIStandin, SmokeTestPasses)
{
    const QStringList lines = runProtectedAIStandinSmokeTest();
    // Compares the whole list, so an extra line or another order fails here.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("PASS protected-ai-analyze"), QStringLiteral("PASS protected-ai-job")}));
}

// The stand-ins program itself, as CI and a local demo run it.
TEST(AccountStandin, ProgramSmokeTest)
{
    const QString program = oryn::test::buildDir() + QStringLiteral("/../src/oryn-standins");
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "oryn-standins is not built in this tree";
    QProcess process;
    process.start(program, {QStringLiteral("--smoke-test")});
    // Waits up to 600,000 ms, ten minutes; false also covers a program that failed to start.
    ASSERT_TRUE(process.waitForFinished(600'000));
    EXPECT_EQ(process.exitCode(), 0);
    // Output ending in a newline would otherwise yield a last empty string, which lacks the "PASS
    // " prefix.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    expectAllPass(lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS channel-reference")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS edit-llm-parse")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS protected-ai-analyze")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PASS protected-ai-job")));
}

} // namespace
} // namespace oryn
