#include "App/CommandLineSwitches.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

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
        // A value switch given last counts as absent: the application starts normally.
        {args({"--vision-runtime-set-mode"}), std::nullopt, std::nullopt},
        {args({"--vision-runtime-set-mode", "shadow", "--vision-runtime-set-mode", "in_house_primary"}),
         "--vision-runtime-set-mode", QStringLiteral("shadow")},
        {args({"--vision-runtime-set-mode", "shadow", "--vision-runtime-show"}), "--vision-runtime-show", std::nullopt},
        {args({"--vision-runtime-show", "--phase2-checks"}), "--phase2-checks", std::nullopt},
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

TEST(CommandLineSwitches, SettersRejectInvalidValuesWithTheirOwnLine)
{
    const struct {
        const char* name;
        QString value;
        const char* line;
    } cases[] = {
        {"--vision-runtime-set-mode", QStringLiteral("Shadow"), "FAIL vision-runtime-set-mode: invalid mode 'Shadow'"},
        {"--vision-runtime-set-mode", QString(), "FAIL vision-runtime-set-mode: invalid mode ''"},
        {"--vision-runtime-set-mode", QStringLiteral("shadow "),
         "FAIL vision-runtime-set-mode: invalid mode 'shadow '"},
        {"--vision-runtime-set-milestone", QStringLiteral("m4"),
         "FAIL vision-runtime-set-milestone: invalid milestone 'm4'"},
        {"--vision-runtime-set-auto-train-enabled", QStringLiteral("maybe"),
         "FAIL vision-runtime-set-auto-train-enabled: expected true/false"},
        {"--vision-runtime-set-auto-train-enabled", QStringLiteral(" true"),
         "FAIL vision-runtime-set-auto-train-enabled: expected true/false"},
        {"--vision-runtime-set-auto-train-every", QStringLiteral("0"),
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-every", QStringLiteral("-3"),
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-every", QStringLiteral("+"),
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-every", QStringLiteral("12a"),
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-every", QStringLiteral(" 5"),
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-every", QString::fromUtf8("\u0665"), // an Arabic-Indic five
         "FAIL vision-runtime-set-auto-train-every: expected positive integer"},
        {"--vision-runtime-set-auto-train-minimum-samples", QStringLiteral("9223372036854775808"),
         "FAIL vision-runtime-set-auto-train-minimum-samples: expected positive integer"},
        {"--vision-runtime-set-auto-train-minimum-samples", QStringLiteral("+-1"),
         "FAIL vision-runtime-set-auto-train-minimum-samples: expected positive integer"},
    };
    // Values are text whatever they hold: ten megabytes, a NUL character, bytes that
    // are not UTF-8 (decoded as the program's arguments are).
    const QString huge = QStringLiteral("m").repeated(10 * 1024 * 1024);
    const QString withNul = QStringLiteral("shadow") + QChar(u'\0');
    const QString notUtf8 = QString::fromLocal8Bit(QByteArray("\xff\xfeshadow"));
    for (const QString& value : {huge, withNul, notUtf8}) {
        const auto outcome = runCommandLineSwitch({"--vision-runtime-set-mode", value});
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_EQ(outcome.standardError,
                  QStringList{QStringLiteral("FAIL vision-runtime-set-mode: invalid mode '") + value + u'\''});
        EXPECT_EQ(runCommandLineSwitch({"--vision-runtime-set-auto-train-every", value}).standardError,
                  QStringList{QStringLiteral("FAIL vision-runtime-set-auto-train-every: expected positive integer")});
    }
    for (const auto& c : cases) {
        const auto outcome = runCommandLineSwitch({c.name, c.value});
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        EXPECT_EQ(outcome.standardError, QStringList{QString::fromUtf8(c.line)})
            << c.name << " " << c.value.toStdString();
    }
}

// The real program, as a user runs it: no display is needed.
TEST(CommandLineSwitches, RealExecutableRunsTimelineSuitesHeadless)
{
    const QString program = oryn::test::buildDir() + QStringLiteral("/../src/oryn");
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
        {{QStringLiteral("--timeline-bridge-roundtrip-checks")},
         0,
         QStringLiteral("PASS timeline-bridge-roundtrip-lane-move-selection"),
         {}},
        {{QStringLiteral("--ai-provider-checks")},
         0,
         QStringLiteral("PASS local_planner_produces_readiness_operations"),
         {}},
        {{QStringLiteral("--vision-runtime-set-auto-train-every"), QStringLiteral("0")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-auto-train-every: expected positive integer\n")},
        {{QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("Shadow")},
         1,
         {},
         QStringLiteral("FAIL vision-runtime-set-mode: invalid mode 'Shadow'\n")},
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
        ASSERT_TRUE(process.waitForFinished(600'000));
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

namespace oryn::app {
namespace {

struct ProcessResult {
    int status = -1;
    QString out;
    QString err;
};

// Starts the real editor program without a display, as a user would from a console.
ProcessResult runOryn(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(oryn::test::buildDir() + QStringLiteral("/../src/oryn"), arguments);
    if (!process.waitForFinished(600'000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionPrintAndExitWithoutADisplay)
{
    if (!QFileInfo::exists(oryn::test::buildDir() + QStringLiteral("/../src/oryn")))
        GTEST_SKIP() << "oryn is not built in this tree";
    for (const char* help : {"--help", "-h"}) {
        const ProcessResult run = runOryn({QString::fromUtf8(help)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: oryn [options]\n"))) << run.out.toStdString();
        for (const char* listed : {"--version", "--ui-gallery", "-oryn.<key> <value>",
                                   "--timeline-command-parity-checks", "--vision-runtime-set-auto-train-every <count>"})
            EXPECT_TRUE(run.out.contains(QString::fromUtf8(listed))) << listed;
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    for (const char* version : {"--version", "-v"}) {
        const ProcessResult run = runOryn({QString::fromUtf8(version)});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^ORYN \\d+\\.\\d+\\.\\d+\n$")).match(run.out).hasMatch())
            << run.out.toStdString();
    }
    // A switch's value is never read as help.
    const ProcessResult value = runOryn({QStringLiteral("--vision-runtime-set-mode"), QStringLiteral("--help")});
    EXPECT_EQ(value.status, 1);
    EXPECT_EQ(value.err, QStringLiteral("FAIL vision-runtime-set-mode: invalid mode '--help'\n"));
}

TEST(CommandLine, UnknownOptionsAreUsageErrorsWithAHint)
{
    if (!QFileInfo::exists(oryn::test::buildDir() + QStringLiteral("/../src/oryn")))
        GTEST_SKIP() << "oryn is not built in this tree";
    const struct {
        QStringList arguments;
        const char* error;
    } cases[] = {
        {{QStringLiteral("--frobnicate")}, "oryn: unknown option '--frobnicate'"},
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("--Help")},
         "oryn: unknown option '--Help'"},
        {{QStringLiteral("project.oryn")}, "oryn: unexpected argument 'project.oryn'"},
        {{QStringLiteral("-oryn.auth.useRealProvider.v1")},
         "oryn: option '-oryn.auth.useRealProvider.v1' needs a value"},
        {{QStringLiteral("-style")}, "oryn: option '-style' needs a value"},
    };
    for (const auto& c : cases) {
        const ProcessResult run = runOryn(c.arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err, QString::fromUtf8(c.error) + QStringLiteral("\nTry 'oryn --help' for more information.\n"));
    }
}

} // namespace
} // namespace oryn::app
