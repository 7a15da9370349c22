#include "App/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace oryn::app {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string contents(std::FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file))
        text.append(buffer, n);
    return text;
}

TEST(CommandLine, PassLinesGoToStandardOutputInOrder)
{
    File out(std::tmpfile()), err(std::tmpfile());
    const int status = reportCheckSuite("--timeline-command-parity-checks",
                                        QStringList{QStringLiteral("first-check"), QStringLiteral("second-check")},
                                        out.get(), err.get());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(out.get()), "PASS first-check\nPASS second-check\n");
    EXPECT_EQ(contents(err.get()), "");
}

TEST(CommandLine, AFailureWritesOnlyTheFailLine)
{
    File out(std::tmpfile()), err(std::tmpfile());
    const int status =
        reportCheckSuite("--timeline-command-parity-checks",
                         std::unexpected(QStringLiteral("roll trim should extend left clip")), out.get(), err.get());
    EXPECT_EQ(status, 1);
    EXPECT_EQ(contents(out.get()), "");
    EXPECT_EQ(contents(err.get()), "FAIL timeline-command-parity-checks: roll trim should extend left clip\n");
}

TEST(CommandLine, AnEmptySuiteExitsZeroSilently)
{
    File out(std::tmpfile()), err(std::tmpfile());
    EXPECT_EQ(reportCheckSuite("--timeline-bridge-roundtrip-checks", QStringList{}, out.get(), err.get()), 0);
    EXPECT_EQ(contents(out.get()), "");
}

TEST(CommandLine, SwitchesMatchWholeArgumentsCaseSensitively)
{
    for (const char* other : {"--Timeline-Command-Parity-Checks", "--timeline-command-parity-checks=1", "timeline"}) {
        std::string program = "oryn";
        std::string argument = other;
        char* argv[] = {program.data(), argument.data(), nullptr};
        int argc = 2;
        // Not a switch, so not run as one: the launch refuses the unknown argument.
        EXPECT_EQ(runHeadlessIfRequested(argc, argv), kUsageErrorStatus) << other;
    }
}

TEST(CommandLine, LaunchArgumentsAreReadOrRefused)
{
    using Kind = CommandLineAction::Kind;
    const auto list = [](std::initializer_list<const char*> rest) {
        QStringList arguments{QStringLiteral("/usr/bin/oryn")};
        for (const char* a : rest)
            arguments << QString::fromUtf8(a);
        return arguments;
    };
    const struct {
        QStringList arguments;
        Kind kind;
        LaunchRequest launch = {};
        const char* error = "";
    } cases[] = {
        {list({}), Kind::launch},
        {list({"--ui-gallery"}), Kind::launch, {true, std::nullopt}},
        {list({"--ui-gallery", "out.png"}), Kind::launch, {true, QStringLiteral("out.png")}},
        {list({"--ui-gallery", "-platform", "offscreen"}), Kind::launch, {true, std::nullopt}},
        {list({"-oryn.activeProjectID", "--help"}), Kind::launch}, // a setting's value may look like anything
        {list({"-platform", "offscreen", "--style=fusion", "-reverse", "-style", "Fusion"}), Kind::launch},
        {list({"-oryn.x", "1", "--help"}), Kind::help},
        {list({"--version", "--nonsense"}), Kind::version},
        {list({"--nonsense", "--version"}), Kind::usageError, {}, "unknown option '--nonsense'"},
        {list({"-oryn."}), Kind::usageError, {}, "option '-oryn.' names no setting"},
        {list({"-platform"}), Kind::usageError, {}, "option '-platform' needs a value"},
        {list({"file.mov"}), Kind::usageError, {}, "unexpected argument 'file.mov'"},
        {list({"-"}), Kind::usageError, {}, "unknown option '-'"},
    };
    for (const auto& c : cases) {
        const CommandLineAction action = parseCommandLine(c.arguments);
        EXPECT_EQ(action.kind, c.kind) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(action.launch, c.launch) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(action.error, QString::fromUtf8(c.error));
    }
}

} // namespace
} // namespace oryn::app
