#include "App/CommandLine.h"

#include "Core/Engine/TimelineBridgeRoundTripChecks.h"
#include "Core/Engine/TimelineCommandParityChecks.h"

#include <QCoreApplication>

namespace oryn::app {

namespace {

// What a check suite gives back: the names of the checks that passed, in order,
// or the message of the first failure.
using SuiteResult = std::expected<QStringList, QString>;

template <class Failure>
SuiteResult suiteResult(std::expected<QStringList, Failure> result)
{
    if (result)
        return *std::move(result);
    return std::unexpected(result.error().description());
}

struct HeadlessSwitch {
    std::string_view name; // as typed, with its two leading dashes
    SuiteResult (*run)();
};

// Tested in this order; the first present switch runs and ends the process.
constexpr HeadlessSwitch kSwitches[] = {
    {"--timeline-command-parity-checks", [] { return suiteResult(TimelineCommandParityChecks::runAll()); }},
    {"--timeline-bridge-roundtrip-checks", [] { return suiteResult(TimelineBridgeRoundTripChecks::runAll()); }},
};

bool hasArgument(int argc, char** argv, std::string_view wanted)
{
    for (int i = 1; i < argc; ++i)
        if (argv[i] && std::string_view(argv[i]) == wanted)
            return true;
    return false;
}

// Output is plain UTF-8, independent of the locale.
void writeLine(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

std::optional<int> runHeadlessIfRequested(int& argc, char** argv)
{
    for (const HeadlessSwitch& entry : kSwitches) {
        if (!hasArgument(argc, argv, entry.name))
            continue;
        // Checks never need a display: a core application only.
        QCoreApplication app(argc, argv);
        return reportCheckSuite(entry.name, entry.run(), stdout, stderr);
    }
    return std::nullopt;
}

int reportCheckSuite(std::string_view switchName, const std::expected<QStringList, QString>& result, std::FILE* out,
                     std::FILE* err)
{
    if (!result) {
        const std::string_view bare = switchName.starts_with("--") ? switchName.substr(2) : switchName;
        writeLine(err, QStringLiteral("FAIL ") + QString::fromUtf8(bare.data(), static_cast<qsizetype>(bare.size()))
                           + QStringLiteral(": ") + result.error());
        return 1;
    }
    for (const QString& name : *result)
        writeLine(out, QStringLiteral("PASS ") + name);
    return 0;
}

} // namespace oryn::app
