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
    const int status = reportCheckSuite("--timeline-command-parity-checks",
                                        std::unexpected(QStringLiteral("roll trim should extend left clip")), out.get(),
                                        err.get());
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
        EXPECT_FALSE(runHeadlessIfRequested(argc, argv).has_value()) << other;
    }
}

} // namespace
} // namespace oryn::app
