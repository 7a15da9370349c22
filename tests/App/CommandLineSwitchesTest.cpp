#include "App/CommandLineSwitches.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

QStringList args(std::initializer_list<const char*> rest)
{
    QStringList list{QStringLiteral("/usr/bin/oryn")};
    for (const char* a : rest)
        list << QString::fromUtf8(a);
    return list;
}

TEST(CommandLineSwitches, TableHoldsEveryKnownSwitchInOrder)
{
    std::vector<std::string_view> names;
    for (const CommandLineSwitch& s : commandLineSwitches())
        names.push_back(s.name);
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names.front(), "--phase2-checks");
    EXPECT_EQ(names[2], "--timeline-command-parity-checks");
    EXPECT_EQ(names[3], "--timeline-bridge-roundtrip-checks");
    EXPECT_EQ(names.back(), "--vision-auto-train-now");
}

TEST(CommandLineSwitches, MatchingFollowsOrderExactnessAndValueRules)
{
    struct Case {
        QStringList arguments;
        std::optional<std::string_view> name;
        std::optional<QString> value;
    };
    const Case cases[] = {
        {args({}), std::nullopt, std::nullopt},
        {args({"--unknown-switch"}), std::nullopt, std::nullopt},
        {args({"--Phase2-checks"}), std::nullopt, std::nullopt},
        {args({"--phase2-checks=1"}), std::nullopt, std::nullopt},
        {args({"--vision-reset-model", "--phase2-checks"}), "--phase2-checks", std::nullopt},
        {args({"--vision-runtime-show", "--vision-train"}), "--vision-runtime-show", std::nullopt},
        {args({"--vision-train"}), std::nullopt, std::nullopt},
        {args({"--vision-train", "data.json"}), "--vision-train", QStringLiteral("data.json")},
        {args({"--vision-runtime-set-teacher-model-path", "--vision-reset-model"}),
         "--vision-runtime-set-teacher-model-path", QStringLiteral("--vision-reset-model")},
        {args({"--vision-runtime-set-mode", "a", "--vision-runtime-set-mode", "b"}), "--vision-runtime-set-mode",
         QStringLiteral("a")},
        {args({"--timeline-bridge-roundtrip-checks", "--timeline-command-parity-checks"}),
         "--timeline-command-parity-checks", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto match = findCommandLineSwitch(c.arguments);
        ASSERT_EQ(match.has_value(), c.name.has_value()) << c.arguments.join(' ').toStdString();
        if (!match)
            continue;
        EXPECT_EQ(match->name, *c.name);
        EXPECT_EQ(match->value, c.value);
    }
}

TEST(CommandLineSwitches, SuitesOutsideThisBuildFailPlainly)
{
    for (const char* name : {"--phase2-checks", "--vision-runtime-show"}) {
        const auto outcome = runCommandLineSwitch({name, std::nullopt});
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        ASSERT_EQ(outcome.standardError.size(), 1);
        EXPECT_EQ(outcome.standardError.first(), QStringLiteral("FAIL ") + QString::fromUtf8(name + 2)
                                                     + QStringLiteral(": this suite is not part of this build"));
    }
}

// The real program, as a user runs it: no display is needed.
TEST(CommandLineSwitches, RealExecutableRunsTimelineSuitesHeadless)
{
    const QString program = QStringLiteral(ORYN_TEST_BINARY_DIR "/../src/oryn");
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "oryn is not built in this tree";
    struct Case {
        QStringList arguments;
        int status;
        QString firstOut;
        QString err;
    };
    const Case cases[] = {
        {{QStringLiteral("--timeline-command-parity-checks")}, 0, QStringLiteral("PASS timeline-command-"), {}},
        {{QStringLiteral("--timeline-bridge-roundtrip-checks")}, 0,
         QStringLiteral("PASS timeline-bridge-roundtrip-lane-move-selection"), {}},
        {{QStringLiteral("--ai-provider-checks")}, 0, QStringLiteral("PASS local_planner_produces_readiness_operations"),
         {}},
    };
    for (const Case& c : cases) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        process.setProcessEnvironment(env);
        process.start(program, c.arguments);
        ASSERT_TRUE(process.waitForFinished(120000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), c.status) << err.toStdString();
        if (!c.firstOut.isEmpty()) {
            EXPECT_TRUE(out.startsWith(c.firstOut)) << out.toStdString();
        } else {
            EXPECT_TRUE(out.isEmpty());
        }
        if (!c.err.isEmpty()) {
            EXPECT_TRUE(err.startsWith(c.err)) << err.toStdString();
        }
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("PASS "))) << line.toStdString();
        }
    }
}

} // namespace
} // namespace oryn::app
