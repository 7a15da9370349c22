#pragma once

#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace oryn::app {

/// One headless switch of the application, as typed (with its two leading dashes).
struct CommandLineSwitch {
    std::string_view name;
    bool takesValue = false;
    /// What the value is, for the help text; empty for a switch without one.
    std::string_view valueName = {};
};

/// Every switch in the order they are tested; the first that applies runs.
std::span<const CommandLineSwitch> commandLineSwitches();

struct SwitchMatch {
    std::string_view name;
    std::optional<QString> value;
};

/// Finds the switch that applies to `arguments` (the program path first). Matching is
/// whole-argument, exact and case-sensitive. A switch taking a value takes the argument
/// right after its first occurrence, whatever it looks like; when that occurrence is the
/// last argument the switch counts as absent and testing goes on with the next row.
std::optional<SwitchMatch> findCommandLineSwitch(const QStringList& arguments);

/// What a switch prints and its exit status. Lines are complete before anything is
/// written, so a failing switch never leaves a PASS line behind.
struct SwitchOutcome {
    QStringList standardOutput;
    QStringList standardError;
    int exitStatus = 0;
};

/// Runs the switch. A setter checks its value before it reads or writes anything.
SwitchOutcome runCommandLineSwitch(const SwitchMatch& match);

/// The lines of a check suite's result for its switch (given with its dashes): one
/// "PASS <check>" per passed check and status 0, or only "FAIL <bare switch>: <reason>"
/// on standard error and status 1.
SwitchOutcome suiteOutcome(std::string_view switchName, const std::expected<QStringList, QString>& result);

} // namespace oryn::app
