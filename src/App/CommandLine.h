#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <expected>
#include <optional>
#include <string_view>

namespace oryn::app {

/// Runs a headless switch (check suites, maintenance tasks) when the arguments
/// name one. Called before any GUI object exists; creates only a QCoreApplication.
/// Returns the process exit status, or none when the editor should open normally.
std::optional<int> runHeadlessIfRequested(int& argc, char** argv);

/// Prints a check suite's result for its switch (given with its dashes): one
/// "PASS <check>" line per passed check on `out` and status 0, or only
/// "FAIL <switch without dashes>: <message>" on `err` and status 1.
int reportCheckSuite(std::string_view switchName, const std::expected<QStringList, QString>& result, std::FILE* out,
                     std::FILE* err);

} // namespace oryn::app
