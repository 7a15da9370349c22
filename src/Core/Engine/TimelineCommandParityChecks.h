#pragma once

#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

/// Built-in self-checks of the edit commands: for the main commands, executing
/// gives the engine's edit, undo restores exactly the timeline the command was
/// built from, and redo reproduces exactly the edited timeline. Run headless by
/// `oryn --timeline-command-parity-checks`.
namespace TimelineCommandParityChecks {

/// The error of a failed check; its description is the message itself.
struct Failure {
    QString message;

    QString description() const { return message; }
    bool operator==(const Failure&) const = default;
};

/// Runs the fourteen checks in order and returns their names, or the first
/// failure (later checks do not run).
std::expected<QStringList, Failure> runAll();

} // namespace TimelineCommandParityChecks

} // namespace oryn
