#include "App/CommandLineSwitches.h"

#include "AI/Provider/ORYNAIProviderChecks.h"
#include "Core/Engine/TimelineBridgeRoundTripChecks.h"
#include "Core/Engine/TimelineCommandParityChecks.h"

#include <expected>

namespace oryn::app {

namespace {

constexpr CommandLineSwitch kSwitches[] = {
    {"--phase2-checks", false},
    {"--ai-provider-checks", false},
    {"--timeline-command-parity-checks", false},
    {"--timeline-bridge-roundtrip-checks", false},
    {"--vision-train", true},
    {"--vision-reset-model", false},
    {"--vision-benchmark-report", false},
    {"--vision-runtime-show", false},
    {"--vision-runtime-set-mode", true},
    {"--vision-runtime-set-milestone", true},
    {"--vision-runtime-set-teacher-model-path", true},
    {"--vision-runtime-set-auto-train-enabled", true},
    {"--vision-runtime-set-auto-train-minimum-samples", true},
    {"--vision-runtime-set-auto-train-every", true},
    {"--vision-auto-train-now", false},
};

// The names of the checks that passed, in order, or the reason of the first failure.
using SuiteResult = std::expected<QStringList, QString>;

template <class Failure>
SuiteResult suiteResult(std::expected<QStringList, Failure> result)
{
    if (result)
        return *std::move(result);
    return std::unexpected(result.error().description());
}

struct SuiteRunner {
    std::string_view name;
    SuiteResult (*run)();
};

constexpr SuiteRunner kSuites[] = {
    {"--ai-provider-checks", [] { return suiteResult(ORYNAIProviderChecks::runAll()); }},
    {"--timeline-command-parity-checks", [] { return suiteResult(TimelineCommandParityChecks::runAll()); }},
    {"--timeline-bridge-roundtrip-checks", [] { return suiteResult(TimelineBridgeRoundTripChecks::runAll()); }},
};

QString bareName(std::string_view name)
{
    const std::string_view bare = name.starts_with("--") ? name.substr(2) : name;
    return QString::fromLatin1(bare.data(), static_cast<qsizetype>(bare.size()));
}

QString asQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::span<const CommandLineSwitch> commandLineSwitches()
{
    return kSwitches;
}

std::optional<SwitchMatch> findCommandLineSwitch(const QStringList& arguments)
{
    // The argument after a value switch's first occurrence is that switch's value, never
    // a switch of its own ("--vision-runtime-set-teacher-model-path --vision-reset-model"
    // stores the text and resets nothing).
    QList<qsizetype> valuePositions;
    for (const CommandLineSwitch& entry : kSwitches) {
        const qsizetype at = arguments.indexOf(asQString(entry.name), 1);
        if (entry.takesValue && at >= 0 && at + 1 < arguments.size())
            valuePositions.append(at + 1);
    }
    auto firstSwitchAt = [&](const QString& name) -> qsizetype {
        for (qsizetype i = 1; i < arguments.size(); ++i)
            if (arguments.at(i) == name && !valuePositions.contains(i))
                return i;
        return -1;
    };
    for (const CommandLineSwitch& entry : kSwitches) {
        const qsizetype at = firstSwitchAt(asQString(entry.name));
        if (at < 0)
            continue;
        if (!entry.takesValue)
            return SwitchMatch{entry.name, std::nullopt};
        if (at + 1 < arguments.size())
            return SwitchMatch{entry.name, arguments.at(at + 1)};
    }
    return std::nullopt;
}

SwitchOutcome suiteOutcome(std::string_view switchName, const std::expected<QStringList, QString>& result)
{
    SwitchOutcome outcome;
    if (!result) {
        outcome.standardError.append(QStringLiteral("FAIL ") + bareName(switchName) + QStringLiteral(": ")
                                     + result.error());
        outcome.exitStatus = 1;
        return outcome;
    }
    for (const QString& check : *result)
        outcome.standardOutput.append(QStringLiteral("PASS ") + check);
    return outcome;
}

SwitchOutcome runCommandLineSwitch(const SwitchMatch& match)
{
    for (const SuiteRunner& suite : kSuites)
        if (suite.name == match.name)
            return suiteOutcome(match.name, suite.run());
    // The local vision suites belong to subsystems this build leaves out.
    return suiteOutcome(match.name, std::unexpected(QStringLiteral("this suite is not part of this build")));
}

} // namespace oryn::app
