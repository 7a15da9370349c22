#pragma once

#include <QStringList>

#include <optional>

namespace oryn::app {

/// Runs a headless switch (check suites, maintenance tasks) when the arguments
/// name one. Called before any GUI object exists; creates only a QCoreApplication.
/// Returns the process exit status, or none when the editor should open normally.
std::optional<int> runHeadlessIfRequested(int& argc, char** argv);

} // namespace oryn::app
