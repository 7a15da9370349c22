/*
 * Finds at most one headless switch in the arguments and turns running it into lines of text plus
 * an exit status; nothing is printed here. The table kSwitches drives both the search and the help
 * text, and its order is the precedence. A found match goes to runCommandLineSwitch, which tries
 * the check suites, then refuses a bad value, and hands what is left to VisionCommandLine. Switch
 * names are repeated as text in kSuites and invalidValueLine, so a renamed row must be changed
 * there too.
 */
#include "App/CommandLineSwitches.h"

#include "App/VisionCommandLine.h"

#include "AI/Provider/ORYNAIProviderChecks.h"
#include "Core/Engine/Timeline/TimelineBridgeRoundTripChecks.h"
#include "Core/Engine/Timeline/TimelineCommandParityChecks.h"

#include <QByteArray>

#include <charconv>
#include <expected>

namespace oryn::app {

namespace {

constexpr CommandLineSwitch kSwitches[] = {
    {"--phase2-checks", false},
    {"--ai-provider-checks", false},
    {"--timeline-command-parity-checks", false},
    {"--timeline-bridge-roundtrip-checks", false},
    {"--vision-train", true, "dataset"},
    {"--vision-reset-model", false},
    {"--vision-benchmark-report", false},
    {"--vision-runtime-show", false},
    {"--vision-runtime-set-mode", true, "shadow|teacher_primary|in_house_primary"},
    {"--vision-runtime-set-milestone", true, "m1_ranking|m2_trims|m3_full_draft"},
    {"--vision-runtime-set-teacher-model-path", true, "path"},
    {"--vision-runtime-set-auto-train-enabled", true, "true|false"},
    {"--vision-runtime-set-auto-train-minimum-samples", true, "count"},
    {"--vision-runtime-set-auto-train-every", true, "count"},
    {"--vision-auto-train-now", false},
};

// Gives the name used in FAIL lines: "--ai-provider-checks" becomes "ai-provider-checks".
QString bareName(std::string_view name)
{
    const std::string_view bare = name.starts_with("--") ? name.substr(2) : name;
    return QString::fromLatin1(bare.data(), static_cast<qsizetype>(bare.size()));
}

// Passes the length along because a string_view need not end in a null character.
QString asQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// These words also stand in the value names of the matching rows in kSwitches, which the help
// shows; change both together.
constexpr std::string_view kRuntimeModes[] = {"shadow", "teacher_primary", "in_house_primary"};
constexpr std::string_view kMilestones[] = {"m1_ranking", "m2_trims", "m3_full_draft"};

// The comparison is exact, so "Shadow" is refused where "shadow" is accepted.
bool isRawValue(const QString& value, std::span<const std::string_view> rawValues)
{
    for (std::string_view raw : rawValues)
        if (value == QLatin1String(raw.data(), static_cast<qsizetype>(raw.size())))
            return true;
    return false;
}

// Case does not matter here, so "ON" is true. An empty result means the word is neither, which
// lets the caller tell a bad value from a plain false.
std::optional<bool> booleanWord(const QString& value)
{
    const QString word = value.toLower();
    for (const char* yes : {"1", "true", "yes", "on"})
        if (word == QLatin1String(yes))
            return true;
    for (const char* no : {"0", "false", "no", "off"})
        if (word == QLatin1String(no))
            return false;
    return std::nullopt;
}

// An optional sign, then one or more ASCII digits and nothing else, within 64 bits.
std::optional<qint64> decimalInteger(const QString& value)
{
    const qsizetype digitsFrom = value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Refuses text without a digit: "" has size 0 with digitsFrom 0, and "+" has size 1 with
    // digitsFrom 1.
    if (value.size() == digitsFrom)
        return std::nullopt;
    // Compares with '0' to '9' instead of asking Unicode for digits, so digits of other scripts
    // are refused before the Latin-1 conversion.
    for (qsizetype i = digitsFrom; i < value.size(); ++i)
        if (value.at(i) < QLatin1Char('0') || value.at(i) > QLatin1Char('9'))
            return std::nullopt;
    // ASCII from here on; from_chars takes a minus sign but not a plus.
    const QByteArray text = value.toLatin1();
    const char* first = text.constData() + (text.startsWith('+') ? 1 : 0);
    const char* last = text.constData() + text.size();
    qint64 result = 0;
    const auto [end, error] = std::from_chars(first, last, result);
    // Digits alone do not make a number fit: 9223372036854775808 is one above the largest qint64,
    // so from_chars reports an error and the value is refused.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return result;
}

// The line a setter writes for a value it does not accept, or none when the value is fine.
std::optional<QString> invalidValueLine(std::string_view switchName, const QString& value)
{
    const QString prefix = QStringLiteral("FAIL ") + bareName(switchName) + QStringLiteral(": ");
    if (switchName == "--vision-runtime-set-mode" && !isRawValue(value, kRuntimeModes))
        return prefix + QStringLiteral("invalid mode '") + value + QLatin1Char('\'');
    if (switchName == "--vision-runtime-set-milestone" && !isRawValue(value, kMilestones))
        return prefix + QStringLiteral("invalid milestone '") + value + QLatin1Char('\'');
    if (switchName == "--vision-runtime-set-auto-train-enabled" && !booleanWord(value))
        return prefix + QStringLiteral("expected true/false");
    // "0" and "-3" read as integers but fail the check for a positive count; "+5" passes as 5.
    if (switchName == "--vision-runtime-set-auto-train-minimum-samples"
        || switchName == "--vision-runtime-set-auto-train-every") {
        const auto count = decimalInteger(value);
        if (!count || *count <= 0)
            return prefix + QStringLiteral("expected positive integer");
    }
    // Values of switches not named above, such as a dataset or a model path, are passed on without
    // a check at this point.
    return std::nullopt;
}

// The names of the checks that passed, in order, or the reason of the first failure.
using SuiteResult = std::expected<QStringList, QString>;

// Each suite may have its own failure type as long as it offers description(); the result is
// reduced to text so that all suites fit one function pointer type.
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
    // The value positions of all rows are collected before any row is matched, because a switch
    // early in the table may stand where a later row's value belongs.
    for (const CommandLineSwitch& entry : kSwitches) {
        // Searching from index 1 keeps the program path from matching.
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
    // Table order decides, not typing order: with "--vision-runtime-show --ai-provider-checks" the
    // provider checks run and the other switch is ignored.
    for (const CommandLineSwitch& entry : kSwitches) {
        const qsizetype at = firstSwitchAt(asQString(entry.name));
        if (at < 0)
            continue;
        // The name views a string literal in the table, so the match stays valid after this
        // function returns.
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
    // A failed suite returns before any PASS line is added.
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
    // Checked before the hand-over, so a refused setting never reaches VisionCommandLine. The
    // status is 1, as for a failed check, not the usage error status.
    if (match.value) {
        if (auto line = invalidValueLine(match.name, *match.value)) {
            SwitchOutcome outcome;
            outcome.standardError.append(*line);
            outcome.exitStatus = 1;
            return outcome;
        }
    }
    return VisionCommandLine::run(match);
}

} // namespace oryn::app
