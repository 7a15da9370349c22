#pragma once

#include "Core/Engine/Timeline/CheckFailure.h"

#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

/// Built-in self-checks of the edit commands: for the main commands, executing
/// gives the engine's edit, undo restores exactly the timeline the command was
/// built from, and redo reproduces exactly the edited timeline. Run headless by
/// `oryn --timeline-command-parity-checks`.
namespace TimelineCommandParityChecks {

using Failure = CheckFailure;

/// Runs the fourteen checks in order and returns their names, or the first
/// failure (later checks do not run).
std::expected<QStringList, Failure> runAll();

} // namespace TimelineCommandParityChecks

} // namespace oryn
